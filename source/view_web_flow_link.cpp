/*
 * Passes each call of the web flow on to the view, its lobby scene or its interface, and hands any
 * result straight back. No state is kept here: the lobby scene and the interface are asked from
 * the view on every call, so no reference to them is held between calls. The view's full
 * definition is needed here, as the header only declares it.
 */
#include "view_web_flow_link.h"

#include "view.h"

void ViewWebFlowLink::setConnectionKey(const std::string& key) {
    view.setConnectionKey(key);
}

void ViewWebFlowLink::forceUnload() {
    view.forceUnload();
}

void ViewWebFlowLink::setUnloadRequested() {
    view.setUnloadRequested();
}

std::string ViewWebFlowLink::getSkinName() {
    return view.getLobbyScene().getSkinName();
}

void ViewWebFlowLink::setSkinName(const std::string& name) {
    view.getLobbyScene().setSkinName(name);
}

void ViewWebFlowLink::setSkin(const std::string& name) {
    view.setSkin(name);
}

void ViewWebFlowLink::openBooster(const std::string& cards) {
    view.openBooster(cards);
}

SkillRecord ViewWebFlowLink::getCurrentCardSkill() {
    return view.getLobbyScene().getCurrentCardSkill();
}

int ViewWebFlowLink::getScreenId() {
    return view.getInterface().getScreenId();
}

std::string ViewWebFlowLink::getSkillsText() {
    return view.getInterface().getSkillsText();
}

void ViewWebFlowLink::addSkin(const std::string& name) {
    view.getInterface().addSkin(name);
}

void ViewWebFlowLink::addOwnedSkill(const SkillRecord& record) {
    view.getInterface().addOwnedSkill(record);
}

void ViewWebFlowLink::serverEquipSkill(int slotIndex, const SkillRecord& record) {
    view.getInterface().serverEquipSkill(slotIndex, record);
}

void ViewWebFlowLink::setJoinedGroups(bool party, bool custom) {
    view.getInterface().setJoinedGroups(party, custom);
}

// Showing the lobby goes through the interface's sign-in step, which takes the user name.
void ViewWebFlowLink::showLobby(const std::string& userName) {
    view.getInterface().signedIn(userName);
}
