#pragma once
// The seven functions every parser knows: strcat, strlen, strins, strdel, strpos, random, abs.
// They take their arguments as they come, without checking their forms.

class TLineParser;

void RegisterBuiltinFunctions(TLineParser& parser);
