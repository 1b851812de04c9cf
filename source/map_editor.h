#pragma once

#include <optional>
#include <string>
#include <vector>

#include "build_marker.h"
#include "engine/ivec2.h"
#include "engine/material.h"
#include "engine/node.h"
#include "engine/object_mesh_static.h"
#include "engine/widget.h"
#include "logger.h"
#include "vec3f.h"
#include "vec3i.h"
#include "voxel_record.h"

class bridge;
class Game;

// What the editor needs of the voxel scene: preview nodes and the node shown for a cell.
class EditorVoxelScene {
  public:
    virtual ~EditorVoxelScene() = default;
    virtual engine::NodePtr getVoxelNode(const VoxelRecord& record, bool preview) = 0;
    // The node that shows the cell's voxel; empty when it shows none.
    virtual engine::NodePtr getVoxelNodeAt(const Vec3i& cell) = 0;
};

// The pointer as the editor sees it in one frame.
struct EditorPointer {
    engine::ivec2 cursor;
    bool mouseDown = false;
    bool rapidDelete = false;
    bool mirrorBrush = false;
};

// The map editor of a match: the canvas under the map that the mouse ray can hit, the brush with
// its preview, and the placement of the brush as build requests to the server. The server
// decides; the scene changes only when its voxel message comes back. Main thread only.
class MapEditor {
  public:
    static constexpr float kPreviewScale = 10.01f;

    // The marker lists are the view's, filled by the game's voxel messages.
    MapEditor(bridge& map, Game& game, EditorVoxelScene& voxels, const std::vector<BuildMarker>& towerMarkers,
              const std::vector<BuildMarker>& coreMarkers, engine::MaterialPtr canvasMaterial);
    ~MapEditor();
    MapEditor(const MapEditor&) = delete;
    MapEditor& operator=(const MapEditor&) = delete;

    // Whether the signed-in user may switch the editor on: only the configured account, and
    // nobody when none is configured.
    static bool mayEdit(const std::string& editorUser, const std::string& userName);

    void initCanvas();
    // Puts the saved brush back when the delete brush is active.
    void clearBrushPreview();
    void updateBrushPreview();
    // Every editor frame in which the mouse ray hits `hitObject`; `point` is the hit object's
    // position for the delete brush, else the hit point (engine axes).
    void updateBuildIndicator(const Vec3f& point, const engine::NodePtr& hitObject,
                              const EditorPointer& pointer);
    // The latch opens while the mouse button is up.
    void armPlacement() { placementArmed = true; }
    // The starting brush again (the map was unloaded).
    void resetBrush();

    // Skill-editor handlers for engine widgets. No screen connects them and nothing reads the
    // values; a sender of another kind, or none, stores nothing.
    struct SkillEditorValues {
        int attributePrimary = 0;
        int attributeSecondary = 0;
        int projectileType = 0;
        int effectStrength = 0;
        int shots = 0;
        int offsetAngle = 0;
        float offsetPosition = 0.0f;
    };
    void setAttributePrimaryCallback(const engine::WidgetPtr& sender);
    void setAttributeSecondaryCallback(const engine::WidgetPtr& sender);
    void setProjectileTypeCallback(const engine::WidgetPtr& sender);
    void setEffectStrengthCallback(const engine::WidgetPtr& sender);
    void setShotsCallback(const engine::WidgetPtr& sender);
    void setOffsetAngleCallback(const engine::WidgetPtr& sender);
    void setOffsetPositionCallback(const engine::WidgetPtr& sender);
    const SkillEditorValues& skillEditorValues() const { return skillValues; }

    VoxelRecord& brush() { return brushVoxel; }
    const VoxelRecord& brush() const { return brushVoxel; }
    VoxelRecord& savedBrush() { return savedBrushVoxel; }
    int& paletteIndex() { return brushPaletteIndex; }
    int& rotationIndex() { return brushRotationIndex; }
    const std::vector<int>& palette() const { return materialPalette; }
    const std::vector<std::vector<int>>& mirrorTable() const { return mirroredRotations; }
    const engine::ObjectMeshStaticPtr& canvas() const { return canvasNode; }
    const engine::NodePtr& preview() const { return brushPreview; }
    bool isArmed() const { return placementArmed; }

    // The rotation of the brush mirrored through the map's centre; a missing table entry keeps it.
    int mirroredRotation(const VoxelRecord& record) const;
    // The centre of the map cell holding an engine-axes point, in engine axes.
    Vec3f cellCentre(const Vec3f& point) const;

  private:
    // Marker snapping of the delete brush: over a marker's footprint the preview covers it and
    // the build point becomes the marker cell's centre (engine axes); false off every footprint.
    bool snapToMarker(Vec3f& buildPoint);
    bool isVoxelHit(const engine::NodePtr& hitObject) const;
    void parkPreview();
    // A check box's data text as a whole decimal number; nothing for another sender or text.
    std::optional<int> checkBoxNumber(const engine::WidgetPtr& sender, const char* handler) const;
    std::optional<int> sliderValue(const engine::WidgetPtr& sender, const char* handler) const;
    void place(const Vec3f& buildPoint, const engine::NodePtr& hitObject, const EditorPointer& pointer,
               bool deleting);

    bridge& map;
    Game& game;
    EditorVoxelScene& voxels;
    const std::vector<BuildMarker>& towerMarkers;
    const std::vector<BuildMarker>& coreMarkers;
    engine::MaterialPtr canvasMaterial;
    logger log;

    engine::ObjectMeshStaticPtr canvasNode;
    VoxelRecord brushVoxel;
    VoxelRecord savedBrushVoxel;
    int brushPaletteIndex = 0;
    int brushRotationIndex = 0;
    engine::NodePtr brushPreview;
    std::vector<int> materialPalette;
    std::vector<std::vector<int>> mirroredRotations;
    bool placementArmed = true;
    Vec3f lastBuildPoint;
    engine::NodePtr lastBuildTarget;
    // No real cursor stands there, so the first placement always differs.
    engine::ivec2 lastBuildCursor{-1, -1};
    SkillEditorValues skillValues;
};
