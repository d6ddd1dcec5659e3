#pragma once

// The command message an editor posts to the component that holds it when the size limits of its
// window change without a change of size (a drag of the corner grip ending), asking it to tell the
// host the window's size again. An LV2 host's embedding code (suil's wrappers) reads the window's
// size hints only when told of a size: without this it keeps those of the drag's last moment.
namespace HostSizeRestatement
{
constexpr int commandId = 0x50565253;
} // namespace HostSizeRestatement
