/*
 * Stores chat lines and received message ids, and draws the chat window with its input field.
 * addMessage files a line with its id, recordId files an id alone, and buildAckString turns a
 * channel's ids into the text that acknowledges them. render draws the stored lines and then the
 * field, which passes typed text to the view. One mutex guards the lines and ids; the field's own
 * state is used outside it.
 */
#include "imgui_chat.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base64.h"
#include "control_bindings.h"
#include "drawing_kit.h"
#include "engine/controls_app.h"
#include "engine/input.h"
#include "imgui_window.h"
#include "interface_sizing.h"
#include "interface_view.h"
#include "palette.h"
#include "text_align.h"

ImguiChat::ImguiChat(InterfaceView& owner, InterfaceSizing& interfaceSizing)
    : view(owner), sizing(interfaceSizing) {}

float ImguiChat::scaled(float value) {
    return sizing.scaled(value);
}

int ImguiChat::fontIndex(int pixels, bool bold) {
    return sizing.getFontIndex(pixels, bold);
}

void ImguiChat::addMessage(int ownTeam, int senderTeam, std::string sender, std::string text, int key, int id,
                           int channel) {
    const std::lock_guard<std::mutex> guard(lock);
    // A repeated key changes nothing: the first line stays and the id is not filed again.
    if (messages.contains(key)) {
        return;
    }
    ChatMessage& message = messages[key];
    message.fromOtherTeam = senderTeam != ownTeam;
    message.marker = channel == kAllChannel ? " o" : "";
    message.sender = std::move(sender);
    message.text = std::move(text);
    if (messages.size() > kMaxLines) {
        // The erased entry may be the one message refers to, so message must not be used after
        // this.
        messages.erase(messages.begin());
    }
    appendId(id, channel);
}

void ImguiChat::recordId(int id, int channel) {
    const std::lock_guard<std::mutex> guard(lock);
    appendId(id, channel);
}

// Takes no lock: both callers already hold the mutex, and a std::mutex must not be locked twice by
// one thread.
void ImguiChat::appendId(int id, int channel) {
    receivedIds[channel].push_back(id);
}

// Gives channel, highest id and the gaps below it: ids 3, 8 and 5 on channel 1 become
// "1_8_4,6,7,/". Repeated ids add no gap, and a channel without ids gives an empty string.
std::string ImguiChat::buildAckString(int channel) {
    const std::lock_guard<std::mutex> guard(lock);
    std::deque<int>& ids = receivedIds[channel];
    // Sorting puts the lowest ids in front for the trim and makes neighbours comparable for the
    // gap search. The trim is lasting, so gaps below the lowest kept id are no longer named.
    std::sort(ids.begin(), ids.end());
    while (ids.size() > kKeepCount) {
        ids.pop_front();
    }
    if (ids.empty()) {
        return "";
    }
    // Walked down from the highest, so a huge gap names only the ids nearest the newest.
    std::vector<std::int64_t> missing;
    for (std::size_t index = ids.size() - 1; index > 0 && missing.size() < kMaxMissingIds; --index) {
        // 64 bits wide, so that stepping below the smallest int cannot overflow.
        const std::int64_t previous = ids[index - 1];
        for (std::int64_t id = std::int64_t{ids[index]} - 1; id > previous && missing.size() < kMaxMissingIds;
             --id) {
            missing.push_back(id);
        }
    }
    std::string text = std::to_string(channel) + "_" + std::to_string(ids.back()) + "_";
    // Collected from the highest down, so read backwards to list them in ascending order.
    for (auto id = missing.rbegin(); id != missing.rend(); ++id) {
        text += std::to_string(*id) + ",";
    }
    return text + "/";
}

// Only the lines go. The ids stay, so acknowledgements still cover what was received before.
void ImguiChat::clear() {
    const std::lock_guard<std::mutex> guard(lock);
    messages.clear();
}

void ImguiChat::render(const std::string& label) {
    const float width = scaled(600);
    const float linesHeight = scaled(225);
    // Lines, gap, field and bottom margin: 225 + 4 + 32 + 8 = 269 pixels at a scale of 1, measured
    // up from the bottom of the display.
    const float height = scaled(225) + scaled(4) + scaled(32) + scaled(8);
    const ImguiWindow window(label, ImguiWindow::standardFlags(),
                             {scaled(8), ImGui::GetIO().DisplaySize.y - height}, {width, height});
    DrawingKit::drawBox(0.0f, 0.0f, width, linesHeight, palette::colorGreyDark25, 0.0f, DrawingKit::kAllCorners,
                        palette::colorGreyDark25);
    ImGui::SetCursorPos({0.0f, 0.0f});
    ImGui::PushStyleColor(ImGuiCol_ScrollbarBg, palette::colorTransparent);
    ImGui::BeginChild("ScrollingText", {width, linesHeight}, false, ImGuiWindowFlags_NoScrollbar);
    drawLines();
    // Has to follow the lines, as it scrolls to the current cursor position; done in each frame,
    // it keeps the end of the list in view.
    ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    inputField(label, 0.0f, linesHeight + scaled(4), width, scaled(32), palette::colorGreyDark25,
               fontIndex(19, false), 0.0f);
}

void ImguiChat::drawLines() {
    ImFont* const regular = DrawingKit::font(fontIndex(19, false));
    ImFont* const bold = DrawingKit::font(fontIndex(19, true));
    ImGui::PushFont(regular);
    ImGui::PushTextWrapPos(0.0f);
    // Held for the whole loop, so that no line is added or erased during the walk, and released on
    // return, before the input field calls the view.
    const std::lock_guard<std::mutex> guard(lock);
    for (const auto& [key, message] : messages) {
        // Everything as plain text: a player's "%" is no format.
        ImGui::PushFont(bold);
        ImGui::PushStyleColor(ImGuiCol_Text, palette::colorGoldLight);
        ImGui::TextUnformatted(message.marker.c_str());
        ImGui::PopStyleColor();
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Text, message.fromOtherTeam ? palette::colorRed : palette::colorGreen);
        ImGui::TextUnformatted(message.sender.c_str());
        ImGui::PopStyleColor();
        ImGui::PopFont();
        ImGui::SameLine();
        ImGui::TextUnformatted(message.text.c_str());
    }
    ImGui::PopTextWrapPos();
    ImGui::PopFont();
}

void ImguiChat::inputField(const std::string& label, float x, float y, float width, float height,
                           const ImVec4& fill, int font, float borderThickness) {
    ImGui::PushFont(DrawingKit::font(font));
    DrawingKit::drawBox(x, y, width, height, fill, borderThickness, DrawingKit::kAllCorners, palette::colorCharcoal);
    // Tests the text as it was before this frame's InputText, so the press that deletes the last
    // character does not also leave all-chat mode in the same frame.
    if (allChatMode && inputBuffer[0] == '\0' && engine::Input::isKeyDown(engine::Input::KEY_BACKSPACE)) {
        allChatMode = false;
    }
    // Once per press, so a held Enter does not reopen the field. The controls switch off only a
    // frame after the field takes the keyboard, so a press while it is open only sends.
    bool focus = false;
    // clearState stands first so that it runs, and takes the press, even while the field is
    // active.
    if (engine::ControlsApp::clearState(ControlBindings::kChatFocus) != 0 && !inputActive) {
        if (ImGui::GetIO().KeyShift) {
            allChatMode = true;
        }
        focus = true;
        view.sendNeutralInput();
    }
    const float margin = scaled(4);
    const float tagWidth = allChatMode ? scaled(24) : 0.0f;
    if (allChatMode) {
        DrawingKit::drawText(x + margin, y, scaled(24), height, "ALL", palette::colorGoldLight, kAlignCentre,
                             fontIndex(15, true), 0);
    }
    ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::colorTransparent);
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, palette::colorCharcoal);
    ImGui::SetCursorPos({x + margin + tagWidth, y + 3.0f});
    ImGui::PushItemWidth(width - 2.0f * margin - tagWidth);
    // Focus goes to the next widget, so nothing may be drawn between this and the InputText.
    if (focus) {
        ImGui::SetKeyboardFocusHere();
    }
    if (ImGui::InputText((label + "_input").c_str(), inputBuffer.data(), inputBuffer.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        // Enter on an empty field sends nothing, but still returns the field to team chat.
        if (inputBuffer[0] != '\0') {
            view.sendChatMessage(base64Encode(inputBuffer.data()), allChatMode);
        }
        inputBuffer.fill('\0');
        allChatMode = false;
    }
    // Refers to the last item drawn, so it must directly follow the InputText. The next frame's
    // focus test reads it.
    inputActive = ImGui::IsItemActive();
    ImGui::PopItemWidth();
    ImGui::PopStyleColor(2);
    ImGui::PopFont();
}
