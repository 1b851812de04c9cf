/*
 * Records the vertices and indices that drawing adds to an ImGui draw list, so that they can be
 * added again later without redoing the drawing. Call begin, draw, then end on the same list;
 * replay then appends the copy to a list. Indices are stored relative to the first recorded
 * vertex, which makes them independent of their place in the list.
 */
#include "draw_list_snapshot.h"

#include <cstring>

void DrawListSnapshot::begin(const ImDrawList& list) {
    vertexStart = list.VtxBuffer.Size;
    indexStart = list.IdxBuffer.Size;
    firstIndex = list._VtxCurrentIdx;
    commandCount = list.CmdBuffer.Size;
    vertexOffset = list._CmdHeader.VtxOffset;
}

bool DrawListSnapshot::end(const ImDrawList& list) {
    clear();
    // A new command or vertex offset means the recording no longer shares one state and one index
    // base. The snapshot then stays empty, and replay draws nothing.
    if (list.CmdBuffer.Size != commandCount || list._CmdHeader.VtxOffset != vertexOffset) {
        return false;
    }
    vertices.assign(list.VtxBuffer.Data + vertexStart, list.VtxBuffer.Data + list.VtxBuffer.Size);
    indices.reserve(static_cast<std::size_t>(list.IdxBuffer.Size - indexStart));
    for (int i = indexStart; i < list.IdxBuffer.Size; ++i) {
        // If the recording began at index 100, index 103 is stored as 3; a replay at base 250
        // writes 253.
        indices.push_back(static_cast<ImDrawIdx>(list.IdxBuffer.Data[i] - firstIndex));
    }
    return true;
}

void DrawListSnapshot::replay(ImDrawList& list) const {
    const int vertexCount = static_cast<int>(vertices.size());
    const int indexCount = static_cast<int>(indices.size());
    if (vertexCount == 0) {
        return;
    }
    // Reserving may start a command with a new vertex offset, which resets the current index.
    list.PrimReserve(indexCount, vertexCount);
    const unsigned int base = list._VtxCurrentIdx;
    std::memcpy(list._VtxWritePtr, vertices.data(), vertices.size() * sizeof(ImDrawVert));
    const auto first = static_cast<ImDrawIdx>(base);
    const ImDrawIdx* relative = indices.data();
    for (int i = 0; i < indexCount; ++i) {
        list._IdxWritePtr[i] = static_cast<ImDrawIdx>(first + relative[i]);
    }
    // PrimReserve only makes room, so the write pointers and the current index must be advanced by
    // hand for whatever is drawn next.
    list._VtxWritePtr += vertexCount;
    list._IdxWritePtr += indexCount;
    list._VtxCurrentIdx += static_cast<unsigned int>(vertexCount);
}

void DrawListSnapshot::clear() {
    vertices.clear();
    indices.clear();
}
