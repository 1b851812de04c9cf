// Writes the scene's generated meshes (OBJ) and animation clips (JSON) into a data folder:
//   generate_scene_models OUTPUT_DIR
// Engine axes: z up; models face +y; one unit per map cell.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// An OBJ text built group by group; faces index the vertices of the whole file.
class ObjText {
  public:
    explicit ObjText(const std::string& comment) { text << "# " << comment << "\n"; }
    void group(const std::string& name) { text << "o " << name << "\n"; }
    int vertex(const Point& p) {
        text << "v " << p.x << " " << p.y << " " << p.z << "\n";
        return ++count;
    }
    void face(std::initializer_list<int> corners) {
        text << "f";
        for (const int corner : corners) {
            text << " " << corner;
        }
        text << "\n";
    }
    // An axis-aligned box between two corners, outward faces.
    void box(const Point& low, const Point& high) {
        int v[8];
        for (int i = 0; i < 8; ++i) {
            v[i] = vertex({(i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z});
        }
        face({v[0], v[2], v[3], v[1]});
        face({v[4], v[5], v[7], v[6]});
        face({v[0], v[1], v[5], v[4]});
        face({v[2], v[6], v[7], v[3]});
        face({v[0], v[4], v[6], v[2]});
        face({v[1], v[3], v[7], v[5]});
    }
    std::string str() const { return text.str(); }

  private:
    std::ostringstream text;
    int count = 0;
};

bool writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A UV sphere of the given diameter around the origin.
std::string sphere(double diameter, int rings, int segments) {
    ObjText obj("a sphere of diameter " + std::to_string(diameter) + " around the origin");
    obj.group("sphere");
    const double r = diameter / 2.0;
    const int top = obj.vertex({0, 0, r});
    std::vector<std::vector<int>> rows;
    for (int i = 1; i < rings; ++i) {
        const double polar = kPi * i / rings;
        std::vector<int> row;
        for (int j = 0; j < segments; ++j) {
            const double azimuth = 2.0 * kPi * j / segments;
            row.push_back(obj.vertex({r * std::sin(polar) * std::cos(azimuth), r * std::sin(polar) * std::sin(azimuth),
                                      r * std::cos(polar)}));
        }
        rows.push_back(row);
    }
    const int bottom = obj.vertex({0, 0, -r});
    for (int j = 0; j < segments; ++j) {
        const int next = (j + 1) % segments;
        obj.face({top, rows.front()[j], rows.front()[next]});
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            obj.face({rows[i][j], rows[i + 1][j], rows[i + 1][next], rows[i][next]});
        }
        obj.face({bottom, rows.back()[next], rows.back()[j]});
    }
    return obj.str();
}

// A curved plate about 1 wide and 2 tall, 1.5 out along +y, bowing around the origin; both sides drawn.
std::string shieldPanel() {
    ObjText obj("a shield plate: a curved panel 1.5 out along +y, about 1 wide and 2 tall");
    obj.group("plate");
    constexpr int kColumns = 12;
    constexpr int kRows = 8;
    constexpr double kRadius = 1.5;
    constexpr double kHalfAngle = 0.34;  // radians: an arc of about 1 unit
    std::vector<std::vector<int>> grid(kRows + 1);
    for (int row = 0; row <= kRows; ++row) {
        const double z = -1.0 + 2.0 * row / kRows;
        // A little narrower towards the top and bottom edges.
        const double taper = 1.0 - 0.25 * std::pow(z, 2.0);
        for (int column = 0; column <= kColumns; ++column) {
            const double angle = (-1.0 + 2.0 * column / kColumns) * kHalfAngle * taper;
            grid[row].push_back(obj.vertex({kRadius * std::sin(angle), kRadius * std::cos(angle), z}));
        }
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const int a = grid[row][column], b = grid[row][column + 1];
            const int c = grid[row + 1][column + 1], d = grid[row + 1][column];
            obj.face({a, b, c, d});
            obj.face({d, c, b, a});
        }
    }
    return obj.str();
}

// A flat ring in the x/y plane facing +z, about 3.5 across.
std::string objectiveRing() {
    ObjText obj("a flat ring 3.5 across in the x/y plane, facing +z");
    obj.group("ring");
    constexpr int kSegments = 48;
    constexpr double kOuter = 1.75;
    constexpr double kInner = 1.5;
    std::vector<int> outer, inner;
    for (int i = 0; i < kSegments; ++i) {
        const double angle = 2.0 * kPi * i / kSegments;
        outer.push_back(obj.vertex({kOuter * std::cos(angle), kOuter * std::sin(angle), 0}));
        inner.push_back(obj.vertex({kInner * std::cos(angle), kInner * std::sin(angle), 0}));
    }
    for (int i = 0; i < kSegments; ++i) {
        const int next = (i + 1) % kSegments;
        obj.face({inner[i], outer[i], outer[next], inner[next]});
    }
    return obj.str();
}

// Proportions of a skin: everything scales with the height; width widens the body and shoulders.
struct Build {
    const char* name;
    double height;
    double width;
};

struct Joints {
    Point hipLeft, hipRight, shoulderLeft, shoulderRight, neck, waist;
};

Joints jointsOf(const Build& build) {
    const double h = build.height / 1.2;
    const double w = build.width;
    return {{-0.09 * w, 0, 0.5 * h}, {0.09 * w, 0, 0.5 * h}, {-0.24 * w, 0, 0.9 * h},
            {0.24 * w, 0, 0.9 * h}, {0, 0, 0.95 * h}, {0, 0, 0.5 * h}};
}

// Six box parts with their feet at z 0, facing +y (the visor is on the head's front).
std::string skinMesh(const Build& build) {
    const double h = build.height / 1.2;
    const double w = build.width;
    ObjText obj(std::string(build.name) + ": six parts, feet at z 0, facing +y");
    obj.group("body");
    obj.box({-0.18 * w, -0.1, 0.5 * h}, {0.18 * w, 0.1, 0.95 * h});
    obj.group("head");
    obj.box({-0.12, -0.12, 0.95 * h}, {0.12, 0.12, 1.2 * h});
    obj.box({-0.08, 0.12, 1.06 * h}, {0.08, 0.15, 1.12 * h});
    obj.group("arm_left");
    obj.box({-0.29 * w, -0.05, 0.52 * h}, {-0.19 * w, 0.05, 0.93 * h});
    obj.group("arm_right");
    obj.box({0.19 * w, -0.05, 0.52 * h}, {0.29 * w, 0.05, 0.93 * h});
    obj.group("leg_left");
    obj.box({-0.16 * w, -0.06, 0}, {-0.02 * w, 0.06, 0.5 * h});
    obj.group("leg_right");
    obj.box({0.02 * w, -0.06, 0}, {0.16 * w, 0.06, 0.5 * h});
    return obj.str();
}

// One part's pose in a frame: a pitch about its joint, under a pitch of the whole figure about
// its feet and a lift. Every turn is about the x axis, so the angles simply add.
struct PartPitch {
    double joint = 0.0;
    double figure = 0.0;
    double lift = 0.0;
    double forward = 0.0;
};

std::string key(const Point& pivot, const PartPitch& pitch) {
    const auto rotate = [](const Point& p, double degrees) {
        const double a = degrees * kPi / 180.0;
        return Point{p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
    };
    // Joint turn: p -> R(p - pivot) + pivot; then the figure's turn about the origin.
    const Point jointShift = rotate(pivot, pitch.joint);
    Point offset{0, pivot.y - jointShift.y, pivot.z - jointShift.z};
    offset = rotate(offset, pitch.figure);
    std::ostringstream text;
    text << "{\"position\": [0, " << offset.y + pitch.forward << ", " << offset.z + pitch.lift
         << "], \"rotation\": [" << pitch.joint + pitch.figure << ", 0, 0]}";
    return text.str();
}

using Motion = std::function<PartPitch(const std::string& part, int frame)>;

std::string clip(const Build& build, int frames, const Motion& motion) {
    const Joints joints = jointsOf(build);
    const std::pair<const char*, Point> parts[] = {
        {"body", joints.waist},          {"head", joints.neck},         {"arm_left", joints.shoulderLeft},
        {"arm_right", joints.shoulderRight}, {"leg_left", joints.hipLeft}, {"leg_right", joints.hipRight}};
    std::ostringstream text;
    text << "{\"frames\": " << frames << ", \"parts\": {";
    bool firstPart = true;
    for (const auto& [part, pivot] : parts) {
        text << (firstPart ? "" : ", ") << "\n \"" << part << "\": [";
        firstPart = false;
        for (int frame = 0; frame < frames; ++frame) {
            text << (frame == 0 ? "" : ",") << (frame % 4 == 0 ? "\n  " : " ") << key(pivot, motion(part, frame));
        }
        text << "]";
    }
    text << "}}\n";
    return text.str();
}

bool isArm(const std::string& part) { return part.rfind("arm", 0) == 0; }
bool isLeg(const std::string& part) { return part.rfind("leg", 0) == 0; }
double side(const std::string& part) { return part.find("left") != std::string::npos ? 1.0 : -1.0; }
double wave(int frame, int frames) { return std::sin(2.0 * kPi * frame / frames); }
// 0 to 1 over [from, to], held outside.
double ramp(int frame, int from, int to) {
    if (frame <= from) {
        return 0.0;
    }
    if (frame >= to) {
        return 1.0;
    }
    const double t = static_cast<double>(frame - from) / (to - from);
    return t * t * (3.0 - 2.0 * t);
}

// Breathing sway: the body and head nod a little, the arms swing slightly.
PartPitch idle(const std::string& part, int frame) {
    const double breath = wave(frame, 40);
    PartPitch pitch;
    if (isArm(part)) {
        pitch.joint = 4.0 * breath * side(part);
    } else if (part == "body" || part == "head") {
        pitch.joint = 2.0 * breath;
        pitch.lift = 0.006 * breath;
    }
    return pitch;
}

// One stride: legs and arms swing in opposition, the figure bobs and leans forward.
PartPitch run(const std::string& part, int frame) {
    const double stride = wave(frame, 20);
    PartPitch pitch;
    pitch.figure = 8.0;
    pitch.lift = 0.03 * std::fabs(stride);
    if (isLeg(part)) {
        pitch.joint = 35.0 * stride * side(part);
    } else if (isArm(part)) {
        pitch.joint = -30.0 * stride * side(part);
    }
    return pitch;
}

// Crouch (0-9), in the air with the legs tucked (10-32), landing (33-40).
PartPitch jump(const std::string& part, int frame) {
    const double air = ramp(frame, 9, 14) * (1.0 - ramp(frame, 32, 35));
    const double landing = frame >= 33 ? std::sin(kPi * (frame - 33) / 7.0) : 0.0;
    const double squat = frame < 10 ? ramp(frame, 0, 9) : landing;
    PartPitch pitch;
    pitch.lift = -0.1 * squat;
    if (isLeg(part)) {
        pitch.joint = 50.0 * air + 20.0 * squat;
    } else if (isArm(part)) {
        pitch.joint = -60.0 * air + 15.0 * squat;
    } else if (part == "body") {
        pitch.joint = 10.0 * squat;
    }
    return pitch;
}

// Falls backwards about the feet and lies still from frame 70.
PartPitch death(const std::string& part, int frame) {
    const double fall = ramp(frame, 5, 70);
    PartPitch pitch;
    pitch.figure = -88.0 * fall;
    pitch.lift = 0.08 * fall;
    if (isArm(part)) {
        pitch.joint = -40.0 * fall * (0.6 + 0.4 * side(part));
    } else if (isLeg(part)) {
        pitch.joint = 10.0 * fall * side(part);
    }
    return pitch;
}

// A forward lean with the arms swept back.
PartPitch dash(const std::string& part, int frame) {
    const double lean = std::sin(kPi * frame / 21.0);
    PartPitch pitch;
    pitch.figure = 25.0 * lean;
    pitch.forward = 0.05 * lean;
    if (isArm(part)) {
        pitch.joint = -45.0 * lean;
    } else if (isLeg(part)) {
        pitch.joint = -15.0 * lean * side(part);
    }
    return pitch;
}

// The right arm thrown forward and back.
PartPitch cast(const std::string& part, int frame) {
    const double throwForward = ramp(frame, 0, 9) * (1.0 - ramp(frame, 20, 31));
    PartPitch pitch;
    if (part == "arm_right") {
        pitch.joint = 100.0 * throwForward;
    } else if (part == "body") {
        pitch.joint = 6.0 * throwForward;
    }
    return pitch;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_scene_models OUTPUT_DIR\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    // Two of these spheres draw every shot and a match has hundreds of shots, each a dozen pixels
    // across: a coarse sphere (48 triangles) keeps the frame's triangle count down and still reads
    // round at that size.
    bool written = writeFile(folder + "04_sphere.mesh", sphere(0.1, 4, 8)) &&
                   writeFile(folder + "shield_panel.mesh", shieldPanel()) &&
                   writeFile(folder + "objective_ring.mesh", objectiveRing());
    const Build builds[] = {{"anime01", 1.2, 1.0}, {"anime02", 1.1, 1.25}, {"anime03", 1.3, 0.9}};
    const std::pair<const char*, std::pair<int, PartPitch (*)(const std::string&, int)>> clips[] = {
        {"_idle.anim", {40, idle}}, {"_run.anim", {20, run}},   {"_jump.anim", {41, jump}},
        {"_death.anim", {110, death}}, {"_dash.anim", {22, dash}}, {"_cast.anim", {32, cast}}};
    for (const Build& build : builds) {
        written = written && writeFile(folder + build.name + ".mesh", skinMesh(build));
        for (const auto& [suffix, spec] : clips) {
            written = written && writeFile(folder + build.name + suffix, clip(build, spec.first, spec.second));
        }
    }
    return written ? 0 : 1;
}
