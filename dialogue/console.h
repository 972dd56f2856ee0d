#pragma once

// The two effects the dialogue needs of the console it runs in. Each platform has its own source.
namespace console {

// Black text on an aqua background, once before the first pass.
void colour();

// An empty window with the cursor at its top-left corner, between passes.
void clear();

}  // namespace console
