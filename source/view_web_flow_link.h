/*
 * Lets the web flow drive the scene through the WebFlowView base alone, without depending on the
 * view's own type; each override is a plain forward to the one view given at construction.
 */
#pragma once

#include "web_flow_view.h"

class View;

// The web flow's calls on the scene view, its lobby scene and its interface.
class ViewWebFlowLink : public WebFlowView {
  public:
    explicit ViewWebFlowLink(View& view) : view(view) {}

    void setConnectionKey(const std::string& key) override;
    void forceUnload() override;
    void setUnloadRequested() override;
    std::string getSkinName() override;
    void setSkinName(const std::string& name) override;
    void setSkin(const std::string& name) override;
    void openBooster(const std::string& cards) override;
    SkillRecord getCurrentCardSkill() override;
    int getScreenId() override;
    std::string getSkillsText() override;
    void addSkin(const std::string& name) override;
    void addOwnedSkill(const SkillRecord& record) override;
    void serverEquipSkill(int slotIndex, const SkillRecord& record) override;
    void setJoinedGroups(bool party, bool custom) override;
    void showLobby(const std::string& userName) override;

  private:
    // Not owned: the view must outlive this link, since every call goes through the reference.
    View& view;
};
