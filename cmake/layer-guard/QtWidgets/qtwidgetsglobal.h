// Stands in front of Qt's own header when a core library is compiled: every public header of
// QtWidgets includes this one first, so any path into QtWidgets from core code stops here.
#error "A core library includes QtWidgets: rules and file formats stay Qt Core only; put window code in the window layer."
