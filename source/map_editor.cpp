/*
 * Turns the point under the mouse into build requests and keeps the brush preview in step.
 * updateBuildIndicator() snaps the point to a cell, decides whether placing is armed, moves the
 * preview and, with the button down, calls place(), which disarms and sends through Game. The
 * point, target and cursor that place() records decide when a held button may build again. Points
 * here use engine axes and are swapped on the way to and from the map and Game.
 */
#include "map_editor.h"

#include <cstdlib>

#include "bridge.h"
#include "engine/object.h"
#include "engine/widget_check_box.h"
#include "engine/widget_slider.h"
#include "game.h"
#include "whole_number.h"

namespace {

engine::vec3 toEngine(const Vec3f& point) {
    return {point.x, point.y, point.z};
}

// Engine axes have z up; the map's y is up.
Vec3f swapUpAxis(const Vec3f& point) {
    // The swap is its own inverse, so this one function converts both ways: (1, 2, 3) becomes (1,
    // 3, 2) and back again.
    return {point.x, point.z, point.y};
}

// Keeps the preview out of the mouse ray, which could otherwise hit the preview instead of the
// voxel or canvas behind it. The cast relies on the isObject() check before it.
void disableIntersection(const engine::NodePtr& node) {
    node->forEachInSubtree([](engine::Node& part) {
        if (part.isObject()) {
            static_cast<engine::Object&>(part).setIntersection(false, 0);
        }
    });
}

}  // namespace

// The palette and the mirror table are copied once, here. The map, game, voxel scene and both
// marker lists are held by reference and must outlive the editor.
MapEditor::MapEditor(bridge& map, Game& game, EditorVoxelScene& voxels,
                     const std::vector<BuildMarker>& towerMarkers,
                     const std::vector<BuildMarker>& coreMarkers, engine::MaterialPtr canvasMaterial)
    : map(map),
      game(game),
      voxels(voxels),
      towerMarkers(towerMarkers),
      coreMarkers(coreMarkers),
      canvasMaterial(std::move(canvasMaterial)),
      materialPalette(map.getMaterials()),
      mirroredRotations(map.getRotationsMirrored()) {}

MapEditor::~MapEditor() = default;

// Without the check for an empty name, an unset editor account would match a user who has no name.
bool MapEditor::mayEdit(const std::string& editorUser, const std::string& userName) {
    return !editorUser.empty() && editorUser == userName;
}

// Palette entries that do not exist read as 0. The saved brush is left as it is.
void MapEditor::resetBrush() {
    const auto paletteValue = [this](std::size_t index) {
        return index < materialPalette.size() ? materialPalette[index] : 0;
    };
    brushVoxel = VoxelRecord{};
    brushVoxel.tx1 = paletteValue(0);
    brushVoxel.tx2 = paletteValue(1);
    brushVoxel.material = 1;
    brushPaletteIndex = 0;
    brushRotationIndex = 0;
}

void MapEditor::initCanvas() {
    BW_LOG(log, "start", logger::kDebug);
    canvasNode = engine::ObjectMeshStatic::create("../data/canvas.mesh");
    // Width runs along engine x and depth along engine y, since engine z is the height.
    canvasNode->setWorldScale({static_cast<float>(map.getWidth()), static_cast<float>(map.getDepth()), 1.0f});
    canvasNode->setMaterial(canvasMaterial, 0);
    canvasNode->setIntersection(true, 0);
    canvasNode->setWorldPosition({0.0f, 0.0f, 0.0f});
    resetBrush();
    // The preview shows the palette's own material; the brush places solid blocks.
    brushVoxel.material = materialPalette.size() > 2 ? materialPalette[2] : 0;
    brushPreview = voxels.getVoxelNode(brushVoxel, true);
    if (brushPreview) {
        disableIntersection(brushPreview);
    }
    brushVoxel.material = 1;
    BW_LOG(log, "done", logger::kDebug);
}

void MapEditor::clearBrushPreview() {
    if (bridge::isVoxelEmpty(brushVoxel)) {
        // A swap, not a copy: the empty delete record moves into the saved brush.
        std::swap(brushVoxel, savedBrushVoxel);
    }
}

// Call this after a change to the brush. The new node is made before the old one is given up, and
// it needs its intersection switched off like the first; when no node comes back, there is no
// preview.
void MapEditor::updateBrushPreview() {
    engine::NodePtr node = voxels.getVoxelNode(brushVoxel, true);
    if (brushPreview) {
        brushPreview->deleteLater();
    }
    brushPreview = std::move(node);
    if (brushPreview) {
        disableIntersection(brushPreview);
    }
}

Vec3f MapEditor::cellCentre(const Vec3f& point) const {
    return swapUpAxis(map.snapToCell(swapUpAxis(point)));
}

// For markers the rotation holds the team, so an even value becomes 1 and an odd one 0. Other
// records look up the table by shape, then by rotation.
int MapEditor::mirroredRotation(const VoxelRecord& record) const {
    if (record.material == VoxelRecord::kTurretMarker || record.material == VoxelRecord::kNexusMarker) {
        // A marker of the other team.
        return record.rotation % 2 == 0 ? 1 : 0;
    }
    if (record.shape < 0 || static_cast<std::size_t>(record.shape) >= mirroredRotations.size()) {
        return record.rotation;
    }
    const std::vector<int>& rotations = mirroredRotations[static_cast<std::size_t>(record.shape)];
    if (record.rotation < 0 || static_cast<std::size_t>(record.rotation) >= rotations.size()) {
        return record.rotation;
    }
    return rotations[static_cast<std::size_t>(record.rotation)];
}

void MapEditor::parkPreview() {
    if (brushPreview) {
        brushPreview->setWorldPosition(toEngine(swapUpAxis(map.getParkingPoint())));
    }
}

// Looks up the voxel node shown at the object's own cell and compares the two. The canvas, or an
// entity standing in that cell, is a different node and so does not count.
bool MapEditor::isVoxelHit(const engine::NodePtr& hitObject) const {
    if (!hitObject) {
        return false;
    }
    const engine::vec3 position = hitObject->getWorldPosition();
    const Vec3i cell = map.worldToGrid(swapUpAxis({position.x, position.y, position.z}));
    const engine::NodePtr shown = voxels.getVoxelNodeAt(cell);
    return shown && shown == hitObject;
}

bool MapEditor::snapToMarker(Vec3f& buildPoint) {
    const Vec3i cell = map.worldToGrid(swapUpAxis(buildPoint));
    // The marker's cell is the top of its column, so the preview's centre is lowered by half the
    // extra height: 0.5 for the two cells of a core, 1.5 for the four of a tower.
    const auto snap = [&](const BuildMarker& marker, const engine::vec3& scale, float drop) {
        const Vec3f centre = map.gridToWorld(marker.cell);
        if (brushPreview) {
            brushPreview->setScale(scale);
            brushPreview->setWorldPosition({centre.x, centre.z, centre.y - drop});
        }
        buildPoint = swapUpAxis(centre);
    };
    for (const BuildMarker& marker : coreMarkers) {
        const Vec3i d{cell.x - marker.cell.x, cell.y - marker.cell.y, cell.z - marker.cell.z};
        // Matches the core marker's cell and the one below it.
        if (d.x == 0 && d.z == 0 && d.y >= -1 && d.y <= 0) {
            snap(marker, {kPreviewScale, kPreviewScale, 21.0f}, 0.5f);
            return true;
        }
    }
    for (const BuildMarker& marker : towerMarkers) {
        const Vec3i d{cell.x - marker.cell.x, cell.y - marker.cell.y, cell.z - marker.cell.z};
        // Leaves out the four corners of the 3 by 3 square: offset (1, 0) passes, (1, 1) does not.
        // The test for d.x == 0 is needed for the centre, where both offsets are equal.
        const bool plus = d.x == 0 || std::abs(d.x) != std::abs(d.z);
        if (std::abs(d.x) < 2 && std::abs(d.z) < 2 && d.y >= -3 && d.y <= 0 && plus) {
            snap(marker, {30.01f, 30.01f, 41.0f}, 1.5f);
            return true;
        }
    }
    return false;
}

// Disarms and records what was built, so that the next frame with the button still down does not
// send the same request again.
void MapEditor::place(const Vec3f& buildPoint, const engine::NodePtr& hitObject, const EditorPointer& pointer,
                      bool deleting) {
    lastBuildTarget = hitObject;
    lastBuildPoint = buildPoint;
    placementArmed = false;
    if (deleting) {
        parkPreview();
    }
    game.sendBuild(swapUpAxis(buildPoint), brushVoxel, deleting);
    lastBuildCursor = pointer.cursor;
    if (!pointer.mirrorBrush) {
        return;
    }
    const VoxelRecord saved = brushVoxel;
    // A mirrored delete stays the empty record: a rotation would make it a solid block.
    if (!deleting) {
        brushVoxel.rotation = mirroredRotation(brushVoxel);
    }
    // Negates both horizontal axes and keeps the height: engine point (2, 3, 1) goes out as map
    // point (2, 1, 3) above and as (-2, 1, -3) here. The brush is changed only for this call and
    // then put back.
    game.sendBuild({-buildPoint.x, buildPoint.z, -buildPoint.y}, brushVoxel, deleting);
    brushVoxel = saved;
}

void MapEditor::updateBuildIndicator(const Vec3f& point, const engine::NodePtr& hitObject,
                                     const EditorPointer& pointer) {
    const bool deleting = bridge::isVoxelEmpty(brushVoxel);
    // The delete brush acts on voxels only; the canvas and entities are not cells to empty.
    if (deleting && !isVoxelHit(hitObject)) {
        parkPreview();
        return;
    }
    Vec3f p = cellCentre(point);
    const bool otherColumn =
        p.x != lastBuildPoint.x || p.y != lastBuildPoint.y || !(hitObject == lastBuildTarget);
    // While the button is held, building arms again only at the height of the last placement. A
    // block just placed puts the hit one cell higher, so holding the button does not pile up a
    // tower. Rapid delete lifts this limit for the delete brush.
    const bool movedOn = (p.z == lastBuildPoint.z && !(pointer.cursor == lastBuildCursor)) ||
                         (deleting && pointer.rapidDelete);
    const bool markerBrush =
        brushVoxel.material == VoxelRecord::kTurretMarker || brushVoxel.material == VoxelRecord::kNexusMarker;
    // Marker brushes are not armed here; after each placement they wait for armPlacement().
    if (otherColumn && movedOn && !markerBrush) {
        placementArmed = true;
    }
    // Returns before the preview is moved, so it stays where it was while placing is disarmed or
    // the point lies below height 0.
    if (p.z < 0.0f || !placementArmed) {
        return;
    }
    if (brushPreview) {
        brushPreview->setWorldPosition(toEngine(p));
        brushPreview->setScale(engine::vec3(kPreviewScale));
    }
    if (deleting) {
        // Over a marker, p becomes the centre of the marker's cell, so the request names that cell
        // and not the one under the mouse.
        snapToMarker(p);
    }
    if (pointer.mouseDown && placementArmed) {
        place(p, hitObject, pointer, deleting);
    }
}

// The handler's name is passed in because __func__ would name this helper in the log; that is also
// why BW_LOG is not used.
std::optional<int> MapEditor::checkBoxNumber(const engine::WidgetPtr& sender, const char* handler) const {
    const engine::WidgetCheckBoxPtr box = engine::WidgetCheckBox::cast(sender);
    if (!box) {
        log.log("NO SENDER", handler, __FILE__, __LINE__, logger::kDebug);
        return std::nullopt;
    }
    return readWholeNumber(box->getData());
}

std::optional<int> MapEditor::sliderValue(const engine::WidgetPtr& sender, const char* handler) const {
    const engine::WidgetSliderPtr slider = engine::WidgetSlider::cast(sender);
    if (!slider) {
        log.log("NO SENDER", handler, __FILE__, __LINE__, logger::kDebug);
        return std::nullopt;
    }
    return slider->getValue();
}

void MapEditor::setAttributePrimaryCallback(const engine::WidgetPtr& sender) {
    // An empty result falls back to the stored value, so a wrong sender or unreadable text changes
    // nothing. The other handlers keep their values in the same way.
    skillValues.attributePrimary = checkBoxNumber(sender, __func__).value_or(skillValues.attributePrimary);
}

void MapEditor::setAttributeSecondaryCallback(const engine::WidgetPtr& sender) {
    skillValues.attributeSecondary =
        checkBoxNumber(sender, __func__).value_or(skillValues.attributeSecondary);
}

void MapEditor::setProjectileTypeCallback(const engine::WidgetPtr& sender) {
    skillValues.projectileType = checkBoxNumber(sender, __func__).value_or(skillValues.projectileType);
}

void MapEditor::setEffectStrengthCallback(const engine::WidgetPtr& sender) {
    skillValues.effectStrength = sliderValue(sender, __func__).value_or(skillValues.effectStrength);
}

void MapEditor::setShotsCallback(const engine::WidgetPtr& sender) {
    skillValues.shots = sliderValue(sender, __func__).value_or(skillValues.shots);
}

void MapEditor::setOffsetAngleCallback(const engine::WidgetPtr& sender) {
    if (const std::optional<int> value = sliderValue(sender, __func__)) {
        // A negative angle means none.
        skillValues.offsetAngle = *value < 0 ? 999 : *value;
    }
}

void MapEditor::setOffsetPositionCallback(const engine::WidgetPtr& sender) {
    if (const std::optional<int> value = sliderValue(sender, __func__)) {
        // Each slider step counts 0.15, so 10 is stored as 1.5; negative values keep their sign.
        skillValues.offsetPosition = static_cast<float>(*value) * 0.15f;
    }
}
