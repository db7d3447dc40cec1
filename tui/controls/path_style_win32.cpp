/*
 * Gives path names their Windows form: backslash separators, drives allowed.
 */
#include "tui/controls/path_names.h"

namespace tui {

TPathStyle systemPathStyle() { return {'\\', true}; }

}  // namespace tui
