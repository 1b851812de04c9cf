/*
 * Draws the sign-in form, the friends panel, a conversation and the groups with Dear ImGui, and
 * passes what the player does to WebFlow. The layout is computed anew on each draw from the
 * display size and the interface scale; what lasts between frames here is the text buffers and the
 * focus and active flags. Text fields go through drawField, which drawInputRow joins with a button
 * so that Enter and a click run the same callback. Lists are read live from the flow's friend and
 * group books while their buttons call back into the flow, so the callbacks carry copies of names,
 * and drawFriendsPanel ends the friend book's frame after its list.
 */
#include "web_flow_screens.h"

#include <imgui.h>

#include <algorithm>

#include "drawing_kit.h"
#include "engine/input.h"
#include "imgui_interface.h"
#include "imgui_window.h"
#include "palette.h"
#include "text_align.h"
#include "web_flow.h"
#include "web_status_texts.h"

namespace {

using ButtonColors = WidgetKit::ButtonColors;

ImVec2 displaySize() {
    return ImGui::GetIO().DisplaySize;
}

std::string bufferText(const char* buffer) {
    // Copies up to the first NUL, which ImGui's text input keeps inside the buffer, and not the
    // whole array.
    return std::string(buffer);
}

template <std::size_t Size>
void clearBuffer(std::array<char, Size>& buffer) {
    // Zeroes the whole array, since a NUL in front alone would leave the old characters behind it.
    std::fill(buffer.begin(), buffer.end(), '\0');
}

// A button that shows only its border and accent while hovered: KICK over a member's name.
ButtonColors hiddenButton(const ImVec4& hoveredFace) {
    ButtonColors colors = WidgetKit::standardButton(hoveredFace);
    // The face and the text vanish at rest, so the name drawn underneath stays readable; the other
    // colours remain as standardButton made them.
    colors.face = palette::colorTransparent;
    colors.text = palette::colorTransparent;
    return colors;
}

}  // namespace

float WebFlowScreens::textWidth(const char* text, int fontIndex) const {
    // CalcTextSize measures with the current font, so the font must be pushed for the call and
    // popped before returning, or it would leak into later drawing.
    ImGui::PushFont(DrawingKit::font(fontIndex));
    const float width = ImGui::CalcTextSize(text).x;
    ImGui::PopFont();
    return width;
}

bool WebFlowScreens::drawField(const char* id, char* buffer, std::size_t size, float x, float y, float width,
                               float height, int fontIndex, bool password, bool& focus, bool& active) {
    // Draws a one-line field and returns true on the frame Enter is pressed in it. `focus` is a
    // request that the caller raises and this method lowers; `active` reports whether the field
    // has the keyboard. The box is painted here, and ImGui's own frame is made transparent so that
    // it shows through.
    DrawingKit::drawBox(x, y, width, height, palette::colorWhite75, 0.0f, DrawingKit::kAllCorners,
                        palette::colorWhite75);
    ImGui::PushFont(DrawingKit::font(fontIndex));
    ImGui::PushStyleColor(ImGuiCol_Text, palette::colorCharcoal);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, palette::colorTransparent);
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, palette::colorWhite);
    ImGui::SetCursorPos({x + ui.scaled(4), y + ui.scaled(3)});
    // The text starts 4 units in and the item is 16 narrower than the box, which leaves 12 units
    // free on the right.
    ImGui::SetNextItemWidth(width - ui.scaled(16));
    if (focus) {
        ImGui::SetKeyboardFocusHere();
    }
    // The fields move the focus themselves; the library's own Tab cycling would move it twice.
    ImGui::PushAllowKeyboardFocus(false);
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
    if (password) {
        flags |= ImGuiInputTextFlags_Password;
    }
    const bool entered = ImGui::InputText(id, buffer, size, flags);
    ImGui::PopAllowKeyboardFocus();
    active = ImGui::IsItemActive();
    // ImGui may grant keyboard focus a frame after it is asked, so the request stands until the
    // field really is active.
    if (active) {
        focus = false;
    }
    // The count must match the three colours pushed above.
    ImGui::PopStyleColor(3);
    ImGui::PopFont();
    return entered;
}

// Sign-in.

void WebFlowScreens::drawSignInScreen() {
    drawSignInForm();
    const ImVec2 display = displaySize();
    // A fixed size in pixels, not scaled with the interface. The logo's centre lies at half the
    // width and a third of the height: on 1920 by 1080 its corner is at 960 - 240 = 720 and 360 -
    // 240 = 120.
    const float size = 480.0f;
    const ImguiWindow logo("##signin.logo", ImguiWindow::standardFlags(),
                           {display.x / 2.0f - size / 2.0f, display.y / 3.0f - size / 2.0f}, {size, size});
    ui.drawPicture(0.0f, 0.0f, size, size, "kzk_logo.png", palette::colorTransparent, 0.0f, 0.0f,
                   palette::colorTransparent, 1.0f);
}

void WebFlowScreens::drawSignInForm() {
    // Reads the active flag that the previous frame's drawField left, so it must run before the
    // reset below. With the user name active Tab asks for the password; with the password or
    // neither active it asks for the user name.
    if (engine::Input::isKeyDown(engine::Input::KEY_TAB)) {
        focusPassword = userNameActive;
        focusUserName = !userNameActive;
    }
    userNameActive = false;
    passwordActive = false;

    const ImVec2 display = displaySize();
    const float gap = ui.scaled(4);
    const float width = ui.scaled(256);
    const float height = ui.scaled(168);
    const ImguiWindow window("##signin.form", ImguiWindow::standardFlags(), {0.0f, 0.0f}, display);
    // At scale 1 on 1920 by 1080 this gives left = 960 - 128 = 832 and top = 810 - 84 = 726. The
    // box is 264 wide to hold the 256 wide fields and a gap of 4 on both sides.
    const float left = display.x / 2.0f - width / 2.0f;
    const float top = display.y * 0.75f - height / 2.0f;
    DrawingKit::drawBox(left, top, ui.scaled(264), height, palette::colorGreyDark75, 0.0f,
                        DrawingKit::kAllCorners, palette::colorGreyDark75);
    const float x = left + gap;
    // The steps of y fill the height of 168: a gap of 4, label 28, field 36, label 28, field 36,
    // the button row of 32 and a last gap of 4. A changed row height has to change `height` as
    // well.
    float y = top + gap;
    const int labelFont = ui.getFontIndex(15, true);
    const int fieldFont = ui.getFontIndex(19, true);
    const float labelWidth = ui.scaled(80);
    const float labelHeight = ui.scaled(24);
    const float fieldHeight = ui.scaled(32);

    DrawingKit::drawText(x + width - labelWidth, y, labelWidth, labelHeight, "USERNAME", palette::colorWhite,
                         kAlignMiddleRight, labelFont, 0);
    y += ui.scaled(28);
    bool submit = drawField("##signin.user", userNameInput.data(), userNameInput.size(), x, y, width,
                            fieldHeight, fieldFont, false, focusUserName, userNameActive);
    y += ui.scaled(36);
    DrawingKit::drawText(x + width - labelWidth, y, labelWidth, labelHeight, "PASSWORD", palette::colorWhite,
                         kAlignMiddleRight, labelFont, 0);
    y += ui.scaled(28);
    // drawField stands left of the || on purpose: with `submit` first, Enter in the user name
    // field would short-circuit the call and the password field would not be drawn that frame.
    submit = drawField("##signin.password", passwordInput.data(), passwordInput.size(), x, y, width, fieldHeight,
                       fieldFont, true, focusPassword, passwordActive) ||
             submit;
    y += ui.scaled(36);

    const int buttonFont = ui.getFontIndex(ImguiInterface::fontSizeFor(static_cast<int>(fieldHeight)), true);
    // The button is as wide as its text plus 24 units, and the login error gets what is left of
    // the row. With a text 60 wide the button takes 84 and the error 256 - 84 - 4 = 168.
    const float buttonWidth = textWidth("SIGN IN", buttonFont) + ui.scaled(24);
    DrawingKit::drawText(x + gap, y, width - buttonWidth - gap, fieldHeight, flow.getLoginError(),
                         palette::colorRedLight, kAlignMiddleLeft, labelFont, 0);
    ButtonColors colors = WidgetKit::standardButton(palette::colorGreenLight);
    ui.styledButton(colors, x + width - buttonWidth, y, buttonWidth, fieldHeight, ui.uniqueLabel("SIGN IN"),
                    [this] { submitLogin(); });
    if (submit) {
        submitLogin();
    }
}

void WebFlowScreens::submitLogin() {
    // The flow may turn the attempt down, for a missing name for example, but the password field
    // is emptied either way while the user name stays. The call has to come before the clearing,
    // as it reads the buffer.
    flow.submitLogin(bufferText(userNameInput.data()), bufferText(passwordInput.data()));
    // The sign-in has its own copy now.
    clearBuffer(passwordInput);
}

// Friends.

void WebFlowScreens::drawInputRow(const char* id, char* buffer, std::size_t size, float x, float y, float width,
                                  const std::string& label, const char* widthText, bool& focus,
                                  const std::function<void()>& submit) {
    // The button is sized by widthText, not by its label, so ADD can be as wide as the CUSTOM
    // buttons in the list below. The 12 units taken off are 4 between field and button and 8 after
    // the button: in a row of 252 with a button of 80, the field gets 160 and the button spans 164
    // to 244.
    const float height = ui.scaled(32);
    const int buttonFont = ui.getFontIndex(ImguiInterface::fontSizeFor(static_cast<int>(height)), true);
    const float buttonWidth = textWidth(widthText, buttonFont) + ui.scaled(24);
    const float fieldWidth = width - buttonWidth - ui.scaled(12);
    // drawField needs somewhere to report the active state; rows of this kind use only the focus
    // request.
    bool active = false;
    if (drawField(id, buffer, size, x, y, fieldWidth, height, ui.getFontIndex(19, false), false, focus, active)) {
        submit();
    }
    ui.styledButton(WidgetKit::standardButton(palette::colorGreenLight), x + fieldWidth + ui.scaled(4), y,
                    buttonWidth, height, ui.uniqueLabel(label), submit);
}

void WebFlowScreens::addFriend() {
    const std::string name = bufferText(friendInput.data());
    if (name.empty()) {
        return;
    }
    // The name was copied out above, so the buffer can be emptied before the flow gets it. An
    // empty field is left alone.
    clearBuffer(friendInput);
    flow.addFriend(name);
}

void WebFlowScreens::sendFriendMessage() {
    const std::string text = bufferText(messageInput.data());
    if (!text.empty()) {
        clearBuffer(messageInput);
        flow.sendFriendMessage(text);
    }
    // Pressing Enter takes the keyboard away from the field, so it is asked back for the next
    // message, even when there was nothing to send.
    focusMessageInput = true;
}

void WebFlowScreens::drawFriendsPanel() {
    const ImVec2 display = displaySize();
    const float margin = ui.scaled(8);
    const float gap = ui.scaled(4);
    const float panelWidth = ui.scaled(260);
    const float panelHeight = ui.scaled(128);
    // The window is 300 wide against the right edge. On a 1920 wide display at scale 1 it starts
    // at 1620 and the panel inside runs from 1628 to 1888.
    const float left = display.x - ui.scaled(300);
    {
        const ImguiWindow window("##lobby.friends", ImguiWindow::standardFlags(), {left, 0.0f},
                                 {ui.scaled(300), margin + panelHeight});
        DrawingKit::drawBox(margin, margin, panelWidth, panelHeight, palette::colorGreyDark75, 0.0f,
                            DrawingKit::kTopCorners, palette::colorGreyDark75);
        const float inner = panelWidth - 2.0f * margin;
        const float rowHeight = ui.scaled(24);
        // Rows begin at 4, 32, 60 and 88 inside the panel of 128. The input row is 32 high and so
        // ends at 120.
        float y = margin + gap;
        DrawingKit::drawText(2.0f * margin, y, inner, rowHeight, flow.getUserName(), palette::colorWhite,
                             kAlignMiddleRight, ui.getFontIndex(23, true), 0);
        y += rowHeight + gap;
        const std::string error = ui.getWebBoard().getWebErrorText();
        const int status = ui.getWebStatus();
        // A non-empty error from the board takes the place of both the status text and its colour.
        DrawingKit::drawText(2.0f * margin, y, inner, rowHeight,
                             error.empty() ? WebStatusTexts::statusText(status) : error,
                             error.empty() ? WebStatusTexts::statusColor(status) : palette::colorRedDark,
                             kAlignMiddleRight, ui.getFontIndex(19, true), 0);
        y += rowHeight + gap;
        DrawingKit::drawText(2.0f * margin, y, inner, rowHeight, "Friends", palette::colorBlueLight,
                             kAlignMiddleLeft, ui.getFontIndex(19, true), 0);
        y += rowHeight + gap;
        drawInputRow("##friends.add", friendInput.data(), friendInput.size(), margin + gap, y,
                     panelWidth - 2.0f * gap, "ADD", "CUSTOM", focusFriendInput, [this] { addFriend(); });
    }
    // The list continues the panel in a second window at the same left edge, down to one margin
    // above the bottom: 1080 - 136 - 8 = 936 high. The max keeps a very low display from giving a
    // negative size.
    const float listTop = margin + panelHeight;
    const ImguiWindow list("##lobby.friendlist", ImguiWindow::standardFlags(), {left + margin, listTop},
                           {panelWidth, std::max(display.y - listTop - margin, 0.0f)});
    drawFriendList(panelWidth, std::max(display.y - listTop - margin, 0.0f));
    // NO takes its entry out only now, after the list of this frame.
    flow.getFriends().endFrame();
}

void WebFlowScreens::drawFriendList(float width, float height) {
    DrawingKit::drawBox(0.0f, 0.0f, width, height, palette::colorGreyDark75, 0.0f, DrawingKit::kBottomCorners,
                        palette::colorGreyDark75);
    FriendBook& friends = flow.getFriends();
    const float gap = ui.scaled(4);
    const float rowHeight = ui.scaled(32);
    const int buttonFont = ui.getFontIndex(ImguiInterface::fontSizeFor(static_cast<int>(rowHeight)), true);
    const float duoWidth = textWidth("DUO", buttonFont) + ui.scaled(24);
    const float customWidth = textWidth("CUSTOM", buttonFont) + ui.scaled(24);
    const float yesWidth = textWidth("YES", buttonFont) + ui.scaled(24);
    const int labelFont = ui.getFontIndex(15, true);

    ImGui::SetCursorPos({0.0f, 0.0f});
    // The rows sit in a child window so that a long list scrolls while the background box stays in
    // place.
    ImGui::BeginChild("##friends.rows", {width, height}, false, ImGuiWindowFlags_NoBackground);
    float y = gap;
    for (const auto& [friendName, entry] : friends.getFriends()) {
        // The buttons' callbacks capture a copy of this name; clang refuses to capture a binding.
        const std::string& name = friendName;
        float x = gap;
        if (entry.isRequest) {
            // The 16 units are four gaps of 4: before the box, after it, between the buttons and
            // at the end. With a width of 260 and buttons of 52 the box gets 140, and NO ends at
            // 256. NO uses the width of YES so that the two match.
            const float boxWidth = width - 2.0f * yesWidth - ui.scaled(16);
            DrawingKit::drawBox(x, y, boxWidth, rowHeight, palette::colorGoldLight75, 0.0f, DrawingKit::kAllCorners,
                                palette::colorGoldLight75);
            DrawingKit::drawText(x, y, boxWidth, rowHeight, "Add " + name + "?", palette::colorCharcoal,
                                 kAlignCentre, labelFont, 0);
            x += boxWidth + gap;
            ui.styledButton(WidgetKit::standardButton(palette::colorGreenLight), x, y, yesWidth, rowHeight,
                            ui.uniqueLabel("YES"), [this, name] { flow.acceptFriendCallback(name); });
            x += yesWidth + gap;
            ui.styledButton(WidgetKit::standardButton(palette::colorRedLight), x, y, yesWidth, rowHeight,
                            ui.uniqueLabel("NO"), [this, name] { flow.rejectFriendCallback(name); });
        } else {
            const float nameWidth = width - duoWidth - customWidth - ui.scaled(16);
            ui.styledButton(WidgetKit::standardButton(palette::colorCharcoal), x, y, nameWidth, rowHeight,
                            ui.uniqueLabel(name), [this, name] { ui.openConversation(name); });
            // Drawn after the name button, so the count lies on top of it, in a square at its left
            // end.
            if (entry.unreadCount > 0) {
                DrawingKit::drawText(x, y, rowHeight, rowHeight, std::to_string(entry.unreadCount),
                                     palette::colorGoldLight, kAlignCentre, labelFont, 0);
            }
            x += nameWidth + gap;
            ui.styledButton(WidgetKit::standardButton(palette::colorCharcoal), x, y, duoWidth, rowHeight,
                            ui.uniqueLabel("DUO"), [this, name] { flow.duoCallback(name); });
            x += duoWidth + gap;
            ui.styledButton(WidgetKit::standardButton(palette::colorCharcoal), x, y, customWidth, rowHeight,
                            ui.uniqueLabel("CUSTOM"), [this, name] { flow.customCallback(name); });
        }
        y += rowHeight + gap;
    }
    ImGui::SetCursorPos({0.0f, y});
    // An empty item at the end of the rows extends the scrollable content to y; moving the cursor
    // alone is not a dependable way to do that.
    ImGui::Dummy({1.0f, 0.0f});
    ImGui::EndChild();
}

void WebFlowScreens::drawConversation(float x, float y) {
    const ImVec2 display = displaySize();
    const float width = ui.scaled(340);
    // Leaves 156 units for what lies outside the lines, so a display 1080 high gives 924. The
    // message row is a window of its own, directly below at y + height.
    const float height = std::max(display.y - ui.scaled(156), 0.0f);
    FriendBook& friends = flow.getFriends();
    // The friend book's request becomes the same flag that sending a message raises, and the field
    // at the end of this method consumes it.
    if (friends.takeFocusRequest()) {
        focusMessageInput = true;
    }
    {
        const ImguiWindow window("##lobby.conversation", ImguiWindow::standardFlags(), {x, y}, {width, height});
        DrawingKit::drawBox(0.0f, 0.0f, width, height, palette::colorGreyDark75, 0.0f, DrawingKit::kTopCorners,
                            palette::colorGreyDark75);
        ImGui::SetCursorPos({0.0f, 0.0f});
        ImGui::BeginChild("##conversation.lines", {width, height}, false, ImGuiWindowFlags_NoBackground);
        ImGui::PushFont(DrawingKit::font(ui.getFontIndex(19, false)));
        const float pad = ui.scaled(8);
        const float edge = ui.scaled(16);
        const float maxWrap = ui.scaled(276);
        const float regionWidth = ImGui::GetWindowContentRegionMax().x;
        float lineY = pad;
        ImDrawList* drawList = ImGui::GetWindowDrawList();
        for (const FriendMessage& message : friends.conversation(friends.getActiveConversation())) {
            const char* begin = message.text.data();
            const char* end = begin + message.text.size();
            // Measured first on unwrapped text, so a short message gets a bubble of its own width
            // and a long one wraps. A width of 100 stays 100, while 500 is cut to 276 and measured
            // again for its height.
            const float ownWidth = ImGui::CalcTextSize(begin, end).x;
            const float wrap = std::min(ownWidth, maxWrap);
            const ImVec2 size = ImGui::CalcTextSize(begin, end, false, wrap);
            const bool own = message.sender == flow.getUserName();
            // Own messages end 16 units before the right edge, others start 16 from the left. In a
            // region 340 wide, an own text of 100 starts at 224 and its bubble spans 216 to 332.
            const float textX = own ? regionWidth - edge - size.x : edge;
            const ImVec2 origin = ImGui::GetWindowPos();
            const float scroll = ImGui::GetScrollY();
            // The draw list works in screen coordinates, so the window position is added and the
            // scroll taken off by hand. SetCursorPos below takes window coordinates and needs
            // neither.
            drawList->AddRectFilled({origin.x + textX - pad, origin.y + lineY - scroll},
                                    {origin.x + textX + size.x + pad, origin.y + lineY + size.y + 2.0f * pad - scroll},
                                    ImGui::GetColorU32(own ? palette::colorBlueDark : palette::colorCharcoal),
                                    DrawingKit::kCornerRadius, DrawingKit::cornerFlags(DrawingKit::kAllCorners));
            ImGui::SetCursorPos({textX, lineY + pad});
            // The extra unit keeps rounding from wrapping a line that was measured to fit exactly.
            ImGui::PushTextWrapPos(textX + wrap + 1.0f);
            // Takes the text as it is; a formatting call would interpret percent signs in a
            // message.
            ImGui::TextUnformatted(begin, end);
            ImGui::PopTextWrapPos();
            // Equals the bubble's height, so bubbles touch. With lineY at 8 and a text 19 high,
            // the bubble spans 8 to 43 and the next one starts at 43.
            lineY += pad + size.y + pad;
        }
        ImGui::SetCursorPos({0.0f, lineY});
        ImGui::Dummy({1.0f, 0.0f});
        ImGui::PopFont();
        if (friends.takeScrollToNewest()) {
            // Aligns the last item with the bottom edge, so it must follow the empty item above
            // and come before the child window ends.
            ImGui::SetScrollHereY(1.0f);
        }
        ImGui::EndChild();
    }
    // Holds the 32 high input row with a gap of 4 above and below.
    const float rowHeight = ui.scaled(40);
    const ImguiWindow input("##lobby.message", ImguiWindow::standardFlags(), {x, y + height}, {width, rowHeight});
    DrawingKit::drawBox(0.0f, 0.0f, width, rowHeight, palette::colorGreyDark75, 0.0f, DrawingKit::kBottomCorners,
                        palette::colorGreyDark75);
    const float gap = ui.scaled(4);
    drawInputRow("##conversation.message", messageInput.data(), messageInput.size(), gap, gap, width - 2.0f * gap,
                 "SEND", "SEND", focusMessageInput, [this] { sendFriendMessage(); });
}

// Groups.

void WebFlowScreens::drawGroups() {
    const ImVec2 display = displaySize();
    const float margin = ui.scaled(8);
    const float gap = ui.scaled(4);
    const float panelWidth = ui.scaled(200);
    const float rowHeight = ui.scaled(32);
    const float headerButtonWidth = ui.scaled(80);
    // On a 1920 wide display at scale 1 the window starts at 1416 and its panels span 1424 to
    // 1624, just left of the friends panel at 1628.
    const ImguiWindow window("##lobby.groups", ImguiWindow::standardFlags(), {display.x - ui.scaled(504), 0.0f},
                             {ui.scaled(216), display.y});
    const std::string& userName = flow.getUserName();
    const int nameFont = ui.getFontIndex(15, true);
    const int buttonFont = ui.getFontIndex(ImguiInterface::fontSizeFor(static_cast<int>(rowHeight)), true);
    const float teamWidth = textWidth("BLUE", buttonFont) + ui.scaled(24);
    float top = margin;
    for (const auto& [key, members] : flow.getGroups().getGroups()) {
        const auto& [source, kind] = key;
        // One header row plus one row per member, each followed by a gap: two members give 4 + 36
        // * 3 = 112.
        const float panelHeight = gap + (rowHeight + gap) * static_cast<float>(members.size() + 1);
        DrawingKit::drawBox(margin, top, panelWidth, panelHeight, palette::colorGreyDark75, 0.0f,
                            DrawingKit::kAllCorners, palette::colorGreyDark75);
        const float headerY = top + gap;
        DrawingKit::drawText(margin + panelWidth - ui.scaled(16) - headerButtonWidth, headerY, headerButtonWidth,
                             rowHeight, kind, palette::colorWhite, kAlignMiddleRight, ui.getFontIndex(19, true), 0);
        float buttonX = margin + gap;
        // The group book decides which buttons this player gets; their target and action go to
        // answerGroup unchanged. The callback copies the button and the kind, as both are
        // references into this loop.
        for (const GroupButton& button : GroupBook::headerButtons(source, kind, members, userName)) {
            const ImVec4& accent = button.label == "JOIN" ? palette::colorGreenLight : palette::colorRedLight;
            ui.styledButton(WidgetKit::standardButton(accent), buttonX, headerY, headerButtonWidth, rowHeight,
                            ui.uniqueLabel(button.label),
                            [this, kind = kind, button] { flow.answerGroup(kind, button.target, button.action); });
            buttonX += headerButtonWidth + gap;
        }
        // Team and KICK buttons appear only in the custom group whose source is this player.
        const bool ownCustom = source == userName && kind == "CUSTOM";
        float rowY = headerY + rowHeight + gap;
        for (const GroupMember& member : members) {
            // The first match wins: a team colour hides whether the member accepted, and gold
            // marks one with neither a team nor an acceptance.
            const ImVec4 rowColor = member.blueTeam  ? palette::colorBlueLight75
                                    : member.redTeam ? palette::colorRedLight75
                                    : member.accepted ? palette::colorWhite25
                                                      : palette::colorGoldLight75;
            const float rowX = margin + gap;
            float boxWidth = panelWidth - 2.0f * gap;
            if (ownCustom) {
                // The team column is reserved even if the member has no team button, so the name
                // boxes stay aligned. With a button of 60 the box shrinks from 192 to 128.
                boxWidth -= teamWidth + gap;
                const GroupButton team = GroupBook::teamButton(member);
                if (!team.label.empty()) {
                    const ImVec4& accent = team.action == GroupBook::kRed ? palette::colorRed : palette::colorBlue;
                    ui.styledButton(WidgetKit::standardButton(accent), rowX + boxWidth + gap, rowY, teamWidth,
                                    rowHeight, ui.uniqueLabel(team.label),
                                    [this, kind = kind, team] { flow.answerGroup(kind, team.target, team.action); });
                }
            }
            DrawingKit::drawBox(rowX, rowY, boxWidth, rowHeight, rowColor, 0.0f, DrawingKit::kAllCorners, rowColor);
            DrawingKit::drawText(rowX, rowY, boxWidth, rowHeight, member.name, palette::colorCharcoal, kAlignCentre,
                                 nameFont, 0);
            if (ownCustom && member.name != userName) {
                // Lies over the whole name box and is drawn after it, so hovering the name reveals
                // KICK. The player's own row has none.
                ui.styledButton(hiddenButton(palette::colorRedLight), rowX, rowY, boxWidth, rowHeight,
                                ui.uniqueLabel("KICK"), [this, kind = kind, name = member.name] {
                                    // Kicking is the leave action with the member's name as its
                                    // target.
                                    flow.answerGroup(kind, name, GroupBook::kLeave);
                                });
            }
            rowY += rowHeight + gap;
        }
        top += panelHeight + gap;
    }
}
