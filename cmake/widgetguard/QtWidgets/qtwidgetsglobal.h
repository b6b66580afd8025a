// Found before Qt's own header of this name by the modules marked widget-free
// (mbt_widget_free in cmake/MbtModule.cmake): every Qt Widgets header includes it first.
#error "A widget-free module includes a Qt Widgets header: the widget code belongs in a module above it."
// A missing file ends the compile here, so the message above is not buried under the errors
// of the widget header's remaining lines.
#include "widget-free module: see the error above"
