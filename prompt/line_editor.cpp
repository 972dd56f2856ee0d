#include "prompt/line_editor.h"

#include <cerrno>

#include "console/console.h"

namespace line_editor {

bool Editor::ended_line()
{
    if (console::write("\n", 1)) {
        return true;
    }
    error_ = errno;
    return false;
}

}  // namespace line_editor
