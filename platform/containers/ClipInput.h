#pragma once
// A clip opened by libavformat the one way this program opens clips: a local file in one of
// the containers cameras and phones write, nothing else. A text file named like a clip would
// otherwise be read as a playlist or a concatenation list, and the files or addresses it lists
// opened in its place.

struct AVFormatContext;
class QString;

// The clip at Path with its container's header read (no stream probed), or null when it is
// none; the caller closes it with avformat_close_input. libavformat's complaints about damaged
// files are silenced: such a clip only has no facts and no picture.
AVFormatContext* OpenClip(const QString& path);
