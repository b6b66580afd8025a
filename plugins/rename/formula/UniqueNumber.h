#pragma once
// The name numbering of StrUniqueNumber: a number inserted into a text and counted upward
// until no entry of the target folder contains the result.

#include "platform/regional/RegionalSettings.h"

#include <QString>

struct TUniqueNumberRequest {
    QString Text;      // the text to number (content, without quotes)
    int Position = 0;  // the number goes after this many characters of Text
    QString Picture;   // number picture; its length also bounds the pictured numbers
    int Start = 0;
};

// What a preview shows: as many stars as the picture has characters, at the position.
QString PreviewUniqueNumber(const TUniqueNumberRequest& request);

// The first candidate from Start upward, written with the picture (an empty one reads "0"),
// that no entry name of Folder contains; once the number reaches 10 to the power of the
// picture's length, the count goes on in plain decimal. A folder that does not exist holds
// no names.
QString FindUniqueNumber(const QString& folder, const TUniqueNumberRequest& request, const RegionalSettings& rs);
