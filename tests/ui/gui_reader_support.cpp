/*
 * Turns the GUI library's draw data back into windows, texts and pictures that tests can search.
 * readGuiFrame lists the windows from the context, then walks the draw commands: quads with
 * another texture become pictures, and quads whose texture coordinates match a glyph are gathered
 * and joined into text by appendRuns. The glyph index is built on first use and shared by later
 * reads until its GUI context shuts down. windowCommands is a separate path that returns the raw
 * vertices of one window. A frame must have been rendered before either reader gives current
 * results.
 */
#include "gui_reader_support.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

namespace {

// The font is an index into the atlas's font list. The glyph pointer is borrowed from that font
// and lives no longer than its glyph table.
struct GlyphEntry {
    int font;
    const ImFontGlyph* glyph;
};

// Each glyph's top-left atlas coordinate names it: the atlas packs every glyph of every font
// apart.
std::multimap<std::pair<float, float>, GlyphEntry> glyphsByCorner() {
    // A multimap keeps entries that share a top-left corner; the reader then tells them apart by
    // the opposite corner.
    std::multimap<std::pair<float, float>, GlyphEntry> glyphs;
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    for (int font = 0; font < atlas.Fonts.Size; ++font) {
        const ImFont& face = *atlas.Fonts[font];
        for (const ImFontGlyph& glyph : face.Glyphs) {
            // Invisible glyphs such as the space draw no quad. appendRuns restores spaces from the
            // gaps instead.
            if (glyph.Visible != 0) {
                glyphs.insert({{glyph.U0, glyph.V0}, {font, &glyph}});
            }
        }
    }
    return glyphs;
}

const std::multimap<std::pair<float, float>, GlyphEntry>& glyphIndex() {
    // The index points into the atlas of the running GUI context, baked once per context. A later
    // context (the back end restarted with the engine) may take the same addresses, so no address
    // tells a stale index apart: the index is dropped when its context shuts down.
    static std::multimap<std::pair<float, float>, GlyphEntry> glyphs;
    static bool indexed = false;
    if (!indexed) {
        glyphs = glyphsByCorner();
        indexed = true;
        // The library copies the hook, so a local one is enough. The callback reaches the two
        // static variables without a capture, which lets it convert to the plain function pointer
        // the hook takes.
        ImGuiContextHook forget;
        forget.Type = ImGuiContextHookType_Shutdown;
        forget.Callback = [](ImGuiContext*, ImGuiContextHook*) {
            glyphs.clear();
            indexed = false;
        };
        ImGui::AddContextHook(ImGui::GetCurrentContext(), &forget);
    }
    return glyphs;
}

std::string utf8(unsigned int codePoint) {
    // Four bytes for the longest UTF-8 sequence and one for the terminating zero.
    char buffer[5] = {};
    ImTextCharToUtf8(buffer, codePoint);
    return buffer;
}

// A glyph found in the draw data; its rectangle is the drawn quad, not the full advance or line
// height.
struct PlacedGlyph {
    int font;
    const ImFontGlyph* glyph;
    GuiRect rect;
    ImU32 color;
};

// Consecutive glyphs of one font, colour and line make a run; a gap of a few spaces stays inside.
void appendRuns(const std::vector<PlacedGlyph>& glyphs, const std::string& window,
                std::vector<TextRun>& runs) {
    // Points into runs, so it is taken anew after each push_back, which may move the elements.
    // Starting at null keeps a run from continuing one of an earlier call.
    TextRun* run = nullptr;
    float nextPen = 0.0f;
    for (const PlacedGlyph& placed : glyphs) {
        const ImFont& face = *ImGui::GetIO().Fonts->Fonts[placed.font];
        // The quad starts at the glyph's own offset from the pen, so subtracting it gives the pen:
        // a left edge at 101 with X0 of 1 means a pen at 100. The offsets are unscaled, so this
        // holds for text drawn at the font's own size.
        const float pen = placed.rect.min.x - placed.glyph->X0;
        const float lineTop = placed.rect.min.y - placed.glyph->Y0;
        const ImFontGlyph* space = face.FindGlyphNoFallback(' ');
        // A font without a space glyph is given a quarter of its size as the width.
        const float spaceWidth = space != nullptr ? space->AdvanceX : face.FontSize / 4.0f;
        // With spaces 4 wide and nextPen at 50, a pen above 49 and below 66 continues the run. The
        // one pixel of slack absorbs rounding; a larger gap, such as one between columns, starts a
        // new run.
        const bool sameRun = run != nullptr && run->font == placed.font && run->color == placed.color &&
                             std::fabs(run->rect.min.y - lineTop) < 1.0f && pen > nextPen - 1.0f &&
                             pen < nextPen + 4.0f * spaceWidth;
        if (!sameRun) {
            // The box has the full line height but no width yet; each glyph appended then widens
            // it to the end of its advance.
            runs.push_back(
                {"", placed.font, {{pen, lineTop}, {pen, lineTop + face.FontSize}}, placed.color, window});
            run = &runs.back();
        } else {
            // A gap of 8.3 with spaces 4 wide rounds to two spaces. A slightly negative gap can
            // round below zero, and without the clamp the cast would turn it into a huge count.
            const int spaces = static_cast<int>(std::lround((pen - nextPen) / spaceWidth));
            run->text.append(static_cast<std::size_t>(std::max(spaces, 0)), ' ');
        }
        run->text += utf8(placed.glyph->Codepoint);
        nextPen = pen + placed.glyph->AdvanceX;
        run->rect.max.x = std::max(run->rect.max.x, nextPen);
    }
}

bool isLibraryWindow(const ImGuiWindow& window) {
    // Compares the seven characters of the prefix, which the library's own fallback window
    // carries.
    return std::strncmp(window.Name, "Debug##", 7) == 0;
}

}  // namespace

std::vector<std::string> GuiFrame::windowNames() const {
    std::vector<std::string> names;
    for (const SeenWindow& window : windows) {
        names.push_back(window.name);
    }
    return names;
}

std::vector<std::string> GuiFrame::textStrings() const {
    std::vector<std::string> strings;
    for (const TextRun& run : texts) {
        strings.push_back(run.text);
    }
    return strings;
}

// The pointer leads into this frame's own list, so it is valid only while the frame lives and the
// list is unchanged. The same holds for findText and picturesOf.
const SeenWindow* GuiFrame::findWindow(const std::string& name) const {
    for (const SeenWindow& window : windows) {
        if (window.name == name) {
            return &window;
        }
    }
    return nullptr;
}

const TextRun* GuiFrame::findText(const std::string& text) const {
    for (const TextRun& run : texts) {
        if (run.text == text) {
            return &run;
        }
    }
    return nullptr;
}

std::vector<const SeenPicture*> GuiFrame::picturesOf(const engine::Texture* texture) const {
    std::vector<const SeenPicture*> found;
    for (const SeenPicture& picture : pictures) {
        if (picture.texture == texture) {
            found.push_back(&picture);
        }
    }
    return found;
}

GuiFrame readGuiFrame() {
    GuiFrame frame;
    ImGuiContext& context = *ImGui::GetCurrentContext();
    // The context lists windows back to front.
    for (int i = context.Windows.Size - 1; i >= 0; --i) {
        const ImGuiWindow& window = *context.Windows[i];
        // The context keeps windows that were not submitted this frame, so inactive ones must be
        // skipped as well as hidden ones.
        if (!window.Active || window.Hidden || (window.Flags & ImGuiWindowFlags_ChildWindow) != 0 ||
            isLibraryWindow(window)) {
            continue;
        }
        frame.windows.push_back(
            {window.Name, {window.Pos, {window.Pos.x + window.Size.x, window.Pos.y + window.Size.y}}});
    }

    const ImDrawData* data = ImGui::GetDrawData();
    // Without valid draw data the result still has the windows, but no texts or pictures.
    if (data == nullptr || !data->Valid) {
        return frame;
    }
    const auto& glyphs = glyphIndex();
    const ImTextureID fontTexture = ImGui::GetIO().Fonts->TexID;
    for (int listIndex = 0; listIndex < data->CmdListsCount; ++listIndex) {
        const ImDrawList& list = *data->CmdLists[listIndex];
        const std::string window = list._OwnerName != nullptr ? list._OwnerName : "";
        std::vector<PlacedGlyph> placed;
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback != nullptr) {
                continue;
            }
            // An element number goes through the index buffer to a vertex, and the command's
            // vertex offset is added because indices count from it.
            const auto vertexAt = [&](unsigned int element) -> const ImDrawVert& {
                return list.VtxBuffer[static_cast<int>(command.VtxOffset) +
                                      list.IdxBuffer[static_cast<int>(command.IdxOffset + element)]];
            };
            if (command.TextureId != fontTexture && command.TextureId != nullptr) {
                // Pictures are quads of two triangles.
                for (unsigned int element = 0; element + 6 <= command.ElemCount; element += 6) {
                    // The six indices of a quad run 0, 1, 2, 0, 2, 3, so the first and third
                    // elements are opposite corners and give the whole rectangle.
                    const ImDrawVert& first = vertexAt(element);
                    const ImDrawVert& third = vertexAt(element + 2);
                    frame.pictures.push_back({static_cast<engine::Texture*>(command.TextureId),
                                              {first.pos, third.pos},
                                              first.col,
                                              window});
                }
                continue;
            }
            // Glyph quads are four vertices in a row: top left, top right, bottom right, bottom left.
            const unsigned int firstVertex =
                command.VtxOffset + list.IdxBuffer[static_cast<int>(command.IdxOffset)];
            unsigned int lastVertex = firstVertex;
            // A command stores no vertex count, so its highest index marks where its vertices end.
            for (unsigned int element = 0; element < command.ElemCount; ++element) {
                lastVertex =
                    std::max(lastVertex, command.VtxOffset +
                                             list.IdxBuffer[static_cast<int>(command.IdxOffset + element)]);
            }
            // Lines and filled shapes use the font texture too and need not have four vertices.
            // The scan therefore moves one vertex at a time until a glyph matches, and stops while
            // v + 2 is still in range.
            for (unsigned int v = firstVertex; v + 2 <= lastVertex; ++v) {
                const ImDrawVert& corner = list.VtxBuffer[static_cast<int>(v)];
                const ImDrawVert& opposite = list.VtxBuffer[static_cast<int>(v + 2)];
                const auto [from, to] = glyphs.equal_range({corner.uv.x, corner.uv.y});
                for (auto entry = from; entry != to; ++entry) {
                    const ImFontGlyph& glyph = *entry->second.glyph;
                    // Exact comparison works because glyph coordinates are copied unchanged into
                    // the vertices. A quad trimmed at an edge has other coordinates and is not
                    // read as a glyph.
                    if (opposite.uv.x == glyph.U1 && opposite.uv.y == glyph.V1) {
                        placed.push_back(
                            {entry->second.font, &glyph, {corner.pos, opposite.pos}, corner.col});
                        // Together with the loop's own step this moves four vertices on: a match
                        // at 8 continues at 12. The break keeps one quad from counting twice.
                        v += 3;
                        break;
                    }
                }
            }
        }
        // Runs are built once per draw list, so a text split over several commands can still join,
        // while texts of different lists stay apart.
        appendRuns(placed, window, frame.texts);
    }
    return frame;
}

std::vector<DrawnCommand> windowCommands(const std::string& windowName) {
    std::vector<DrawnCommand> commands;
    const ImGuiWindow* window = ImGui::FindWindowByName(windowName.c_str());
    // An unknown name gives an empty list, so callers see no commands rather than a failure.
    if (window == nullptr) {
        return commands;
    }
    const ImDrawList& list = *window->DrawList;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        if (command.UserCallback != nullptr || command.ElemCount == 0) {
            continue;
        }
        DrawnCommand drawn{
            {{command.ClipRect.x, command.ClipRect.y}, {command.ClipRect.z, command.ClipRect.w}}, {}};
        // Triangles share vertices, so each is taken at its first use: indices 0, 1, 2, 0, 2, 3
        // give four vertices in the order 0 to 3. The box functions of the HUD tests count on that
        // order and on the lack of repeats.
        std::vector<bool> taken(static_cast<std::size_t>(list.VtxBuffer.Size), false);
        for (unsigned int element = 0; element < command.ElemCount; ++element) {
            const unsigned int vertex =
                command.VtxOffset + list.IdxBuffer[static_cast<int>(command.IdxOffset + element)];
            if (!taken[vertex]) {
                taken[vertex] = true;
                drawn.vertices.push_back(list.VtxBuffer[static_cast<int>(vertex)]);
            }
        }
        commands.push_back(std::move(drawn));
    }
    return commands;
}
