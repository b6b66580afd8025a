// A widget-free module that includes a Qt Widgets header (PROBE_HEADER, one spelling per probe):
// it must not compile.
#include PROBE_HEADER

int WidgetProbe() { return 0; }
