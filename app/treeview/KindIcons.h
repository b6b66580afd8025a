#pragma once
// The icons of raw files and videos in the project tree, beside the photo icon. They are drawn
// when asked, in the colours of the palette then in use (text on the view's base, the
// highlighted text on a selection, the disabled colours when locked), so they read under light
// and dark themes alike and follow a change of theme.

#include <QIcon>

enum class TKindGlyph { Raw, Video };

QIcon KindIcon(TKindGlyph glyph);
