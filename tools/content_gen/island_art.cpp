/*
 * Draws island 1's sprites and the placeholder pictures of the islands from coded shapes. Two
 * tables, kBuildings and kInhabitants, decide which buildings, levels, skins and people get
 * pictures, and IslandOneSheet walks them to build both the images and their names. Small helpers
 * for outlined shapes, roofs and the island's outline are shared by the larger pictures. Painting
 * order matters throughout, because later shapes cover earlier ones, and y grows downwards.
 */
#include "tools/content_gen/island_art.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ContentGen {

namespace {

// Models are made for levels 1 to levels, and again for each id in skins. A skin id must not be 0,
// which BuildingModel takes to mean no skin.
struct BuildingArt {
    int id;
    int levels;
    std::vector<int> skins;
    float hue;
};

// Island 1's buildings and inhabitants, as its content and server data have them.
const std::vector<BuildingArt> kBuildings = {
    {1, 3, {}, 0.02f},
    {2, 3, {1, 2}, 0.58f},
    {3, 2, {}, 0.20f},
    {4, 4, {}, 0.78f},
};
// Pairs of id and hue. The same hue colours an inhabitant's icon, avatar and figure, so they can
// be recognised as one person.
const std::vector<std::pair<int, float>> kInhabitants = {{1, 0.08f}, {2, 0.45f}, {3, 0.90f}};

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kInk{40, 44, 60, 255};
constexpr Color32 kShadow{0, 0, 0, 60};
constexpr Color32 kSkin{255, 224, 189, 255};
constexpr Color32 kWindow{255, 244, 200, 255};
constexpr Color32 kSand{238, 214, 160, 255};
constexpr Color32 kGrass{120, 190, 96, 255};

// Skin 1 gives 0.13, skin 2 gives 0.33 and skin 3 gives 0.50.
float SkinHue(int skin) {
    return skin == 1 ? 0.13f : 0.33f + 0.17f * static_cast<float>(skin - 2);
}

// A shape drawn twice: `outline` grown by `w`, then the colour.
void OutlinedRoundedRect(Canvas& c, float x0, float y0, float x1, float y1, float r, float w,
                         Color32 fill, Color32 outline) {
    // The radius grows by w along with the sides, which keeps the corners concentric and the line
    // equally wide around them.
    c.FillRoundedRect(x0 - w, y0 - w, x1 + w, y1 + w, r + w, outline);
    c.FillRoundedRect(x0, y0, x1, y1, r, fill);
}

void OutlinedEllipse(Canvas& c, float cx, float cy, float rx, float ry, float w, Color32 fill,
                     Color32 outline) {
    c.FillEllipse(cx, cy, rx + w, ry + w, outline);
    c.FillEllipse(cx, cy, rx, ry, fill);
}

void Roof(Canvas& c, float left, float right, float base, float top, float w, Color32 fill,
          Color32 outline) {
    float mid = (left + right) / 2;
    // The outer triangle is pushed out by 1.5 w at the corners and the peak but only by w at the
    // base, because a sloping side needs more offset at its ends to show a line of similar width.
    const Point outer[] = {
        {left - w * 1.5f, base + w}, {mid, top - w * 1.5f}, {right + w * 1.5f, base + w}};
    const Point inner[] = {{left, base}, {mid, top}, {right, base}};
    c.FillPolygon(outer, outline);
    c.FillPolygon(inner, fill);
}

Canvas BuildingIcon(const BuildingArt& b) {
    Canvas c(128, 128);
    Color32 body = Hue(b.hue, 0.55f, 0.92f);
    Color32 dark = Shade(body, -0.45f);
    OutlinedRoundedRect(c, 26, 58, 102, 116, 6, 4, body, dark);
    // The roof's base at y = 62 lies below the top of the wall at 58, so the roof has to be drawn
    // second to hide the wall's upper edge.
    Roof(c, 14, 114, 62, 14, 4, Shade(body, -0.3f), dark);
    c.DrawDigits(std::to_string(b.id), 64, 88, 7, kWhite, dark);
    return c;
}

// A building at `level`: one floor a level, the id on the roof, the level on
// a sign by the door, and a skin's colour on the roof with its id on a flag.
Canvas BuildingModel(const BuildingArt& b, int level, int skin) {
    constexpr int kFloor = 40, kRoof = 64, kBase = 14;
    const int width = 216;
    // Level 1 without a skin is 40 + 64 + 14 + 8 = 126 pixels high. Level 3 with a skin is 120 +
    // 64 + 14 + 40 = 238, where the larger last term makes room for the flag.
    const int height = kFloor * level + kRoof + kBase + (skin ? 40 : 8);
    Canvas c(width, height);
    Color32 body = Hue(b.hue, 0.45f, 0.92f);
    Color32 dark = Shade(body, -0.5f);
    Color32 roof = skin ? Hue(SkinHue(skin), 0.7f, 0.9f) : Shade(body, -0.3f);

    // Level 4 is 176 wide, so with the roof's overhang and outline it spans x 3.5 to 212.5 of the
    // 216 pixels. At level 5 the roof would run over the edge, so a taller building needs a larger
    // width.
    float bodyWidth = 112 + 16.0f * static_cast<float>(level);
    float left = (width - bodyWidth) / 2, right = left + bodyWidth;
    float ground = static_cast<float>(height - kBase);
    float top = ground - static_cast<float>(kFloor * level);
    c.FillEllipse(width / 2.0f, ground + 4, bodyWidth / 2 + 12, 9, kShadow);
    OutlinedRoundedRect(c, left, top, right, ground, 4, 3, body, dark);
    for (int floor = 0; floor < level; ++floor) {
        // Floors are counted from the ground up, and y is the upper edge of the current one. The
        // darker strip marks the joint with the floor below, which the ground floor does not have.
        float y = ground - static_cast<float>(kFloor * (floor + 1));
        if (floor > 0) c.FillRect(left, y + kFloor - 2, right, y + kFloor + 1, Shade(body, -0.2f));
        // Levels 1 to 4 give 2, 3, 3 and 4 windows. The door takes place windows / 2, which is at
        // least 1, so it never collides with the level plate in place 0.
        int windows = 2 + level / 2;
        for (int w = 0; w < windows; ++w) {
            // Centres each window in an equal share of the wall. At level 1 the wall starts at x
            // 44 and is 128 wide, which puts the centres at 76 and 140.
            float cx =
                left + bodyWidth * (static_cast<float>(w) + 0.5f) / static_cast<float>(windows);
            if (floor == 0 && w == windows / 2) {
                c.FillRoundedRect(cx - 12, ground - 32, cx + 12, ground, 8, dark);
            } else if (floor == 0 && w == 0) {
                // The level on a plate in the first window's place.
                c.FillRoundedRect(cx - 12, y + 8, cx + 12, y + 32, 4, kWhite);
                c.DrawDigits(std::to_string(level), cx, y + 20, 3, kInk);
            } else {
                c.FillRoundedRect(cx - 9, y + 10, cx + 9, y + 30, 3, dark);
                c.FillRoundedRect(cx - 7, y + 12, cx + 7, y + 28, 2, kWindow);
            }
        }
    }

    // The height formula makes this 16 without a skin and 48 with one, whatever the level. The
    // pole then ends at 48 - 34 = 14, still inside the canvas.
    float roofTop = top - kRoof + 8;
    Roof(c, left - 12, right + 12, top + 4, roofTop, 3, roof, dark);
    c.DrawDigits(std::to_string(b.id), width / 2.0f, top - 18, 5, kWhite, dark);
    if (skin) {
        float poleX = width / 2.0f, poleTop = roofTop - 34;
        c.Line({poleX, roofTop}, {poleX, poleTop}, 3, dark);
        const Point flag[] = {
            {poleX + 1, poleTop}, {poleX + 36, poleTop + 11}, {poleX + 1, poleTop + 22}};
        c.FillPolygon(flag, roof);
        c.DrawDigits(std::to_string(skin), poleX + 13, poleTop + 11, 2.5f, kInk);
    }
    return c;
}

// Head and shoulders; `size` is the canvas width, the height 9/8 of it.
Canvas Portrait(int id, float hue, int size) {
    // Integer arithmetic: size 96 gives 108 and size 160 gives 180.
    const int height = size * 9 / 8;
    Canvas c(size, height);
    // The measurements below are for a width of 160, so the 96 pixel icon uses s = 0.6.
    const float s = static_cast<float>(size) / 160.0f;
    Color32 shirt = Hue(hue, 0.6f, 0.9f);
    Color32 dark = Shade(shirt, -0.55f);
    float cx = size / 2.0f;
    // The shoulders run 40 * s past the lower edge, as far as the corner radius, so the rounded
    // bottom corners fall outside the picture and only the upper ones show.
    OutlinedRoundedRect(c, cx - 62 * s, 118 * s, cx + 62 * s, static_cast<float>(height) + 40 * s,
                        40 * s, 4 * s, shirt, dark);
    OutlinedEllipse(c, cx, 74 * s, 44 * s, 48 * s, 4 * s, kSkin, dark);
    // Hair as a cap in the shirt's darker tone.
    c.FillEllipse(cx, 44 * s, 46 * s, 24 * s, Shade(shirt, -0.3f));
    c.FillCircle(cx - 16 * s, 80 * s, 5 * s, kInk);
    c.FillCircle(cx + 16 * s, 80 * s, 5 * s, kInk);
    c.Line({cx - 10 * s, 100 * s}, {cx + 10 * s, 100 * s}, 4 * s, Shade(kSkin, -0.4f));
    c.DrawDigits(std::to_string(id), cx, 152 * s, 6 * s, kWhite, dark);
    return c;
}

Canvas Figure(int id, float hue) {
    Canvas c(72, 120);
    Color32 shirt = Hue(hue, 0.6f, 0.9f);
    Color32 dark = Shade(shirt, -0.55f);
    c.FillEllipse(36, 113, 26, 6, kShadow);
    // Fill and outline are the same colour, which makes the legs solid. They come before the body,
    // which covers their tops from y = 90 to 98.
    OutlinedRoundedRect(c, 20, 90, 30, 114, 4, 2, dark, dark);
    OutlinedRoundedRect(c, 42, 90, 52, 114, 4, 2, dark, dark);
    OutlinedRoundedRect(c, 14, 44, 58, 98, 14, 3, shirt, dark);
    OutlinedEllipse(c, 36, 26, 20, 20, 3, kSkin, dark);
    c.FillEllipse(36, 12, 21, 10, Shade(shirt, -0.3f));
    c.FillCircle(29, 28, 2.5f, kInk);
    c.FillCircle(43, 28, 2.5f, kInk);
    c.DrawDigits(std::to_string(id), 36, 70, 4, kWhite, dark);
    return c;
}

// The island itself: sand, grass and a few bushes; (cx, cy) its centre.
void IslandShape(Canvas& c, float cx, float cy, float rx, float ry, Color32 grass) {
    // Three ellipses stacked from the back: a darker one set slightly lower as the shore's edge,
    // the sand, and a smaller one of grass.
    c.FillEllipse(cx, cy + ry * 0.08f, rx, ry, Shade(kSand, -0.15f));
    c.FillEllipse(cx, cy, rx, ry * 0.96f, kSand);
    c.FillEllipse(cx, cy - ry * 0.04f, rx * 0.86f, ry * 0.8f, grass);
    Color32 bush = Shade(grass, -0.25f);
    // Offsets are fractions of rx and ry from the centre, and the third number is the bush's
    // radius as a fraction of rx, so the bushes keep their places on islands of other sizes. For
    // Ground the first lies near (177, 165) with a radius of about 34.
    const float spots[][3] = {{-0.55f, -0.25f, 0.09f},
                              {0.5f, -0.35f, 0.07f},
                              {0.62f, 0.2f, 0.08f},
                              {-0.4f, 0.4f, 0.06f},
                              {0.05f, -0.55f, 0.05f}};
    for (const auto& spot : spots)
        c.FillCircle(cx + spot[0] * rx, cy + spot[1] * ry, spot[2] * rx, bush);
}

Canvas Ground() {
    Canvas c(768, 448);
    // With the lowered edge the shape reaches y = 218 + 17 + 212 = 447, just inside the height of
    // 448. A larger ry or cy would cut off the shore.
    IslandShape(c, 384, 218, 376, 212, kGrass);
    // A path from the shore to the middle.
    c.Line({384, 420}, {384, 240}, 26, Shade(kSand, 0.2f));
    c.DrawDigits("1", 384, 120, 10, WithAlpha(kWhite, 160));
    return c;
}

Canvas Sea() {
    Canvas c(128, 128);
    c.VerticalGradient(0, 0, 128, 128, {150, 214, 240, 255}, {64, 150, 210, 255});
    for (int i = 0; i < 3; ++i) {
        // The rows lie at 28, 64 and 100, each with a second dash 14 lower.
        float y = 28.0f + 36.0f * static_cast<float>(i);
        c.Line({16, y}, {52, y}, 3, WithAlpha(kWhite, 110));
        c.Line({76, y + 14}, {112, y + 14}, 3, WithAlpha(kWhite, 110));
    }
    return c;
}

Canvas Header() {
    Canvas c(512, 256);
    IslandShape(c, 256, 170, 220, 70, kGrass);
    const BuildingArt& main = kBuildings.front();
    // Shows the first three entries of kBuildings, so the table must keep at least three. Their
    // centres are at x 150, 256 and 362.
    for (int i = 0; i < 3; ++i) {
        float x = 150.0f + 106.0f * static_cast<float>(i);
        Color32 body = Hue(kBuildings[static_cast<size_t>(i)].hue, 0.45f, 0.92f);
        Color32 dark = Shade(body, -0.5f);
        OutlinedRoundedRect(c, x - 28, 118, x + 28, 160, 3, 3, body, dark);
        Roof(c, x - 38, x + 38, 120, 84, 3, Shade(body, -0.3f), dark);
    }
    c.DrawDigits(std::to_string(main.id), 256, 48, 8, kWhite, kInk);
    return c;
}

Canvas HeaderBackground() {
    Canvas c(512, 256);
    c.VerticalGradient(0, 0, 512, 176, {255, 230, 196, 255}, {170, 222, 244, 255});
    // Starts at y = 176, where the sky ends, so the two gradients meet as a horizon without a gap.
    c.VerticalGradient(0, 176, 512, 256, {100, 180, 224, 255}, {60, 140, 200, 255});
    c.FillCircle(420, 60, 34, {255, 246, 214, 255});
    return c;
}

Canvas StoryTrigger() {
    Canvas c(72, 72);
    c.FillCircle(36, 34, 30, kInk);
    c.FillCircle(36, 34, 26, kWhite);
    // The tail's upper points lie inside the white disc, so drawing it last joins the two and
    // breaks the dark ring where the tail passes through.
    const Point tail[] = {{26, 56}, {22, 70}, {40, 58}};
    c.FillPolygon(tail, kWhite);
    c.FillRoundedRect(32, 14, 40, 40, 4, {232, 88, 72, 255});
    c.FillCircle(36, 49, 4.5f, {232, 88, 72, 255});
    return c;
}

Canvas ShareTrigger() {
    Canvas c(72, 72);
    c.FillCircle(36, 36, 32, kInk);
    c.FillCircle(36, 36, 28, {255, 206, 84, 255});
    c.FillRoundedRect(16, 26, 56, 52, 6, kInk);
    c.FillRect(28, 20, 44, 28, kInk);
    c.FillRing(36, 39, 10, 6, {255, 206, 84, 255});
    return c;
}

}  // namespace

// The sprite names join fixed prefixes with ids from the tables, and the test on the island's
// content looks for the same names. Dropping a table entry therefore removes sprites that content
// may still name.
SheetBuilder IslandOneSheet() {
    SheetBuilder sheet("island_1_ui.png");
    for (const BuildingArt& b : kBuildings)
        sheet.Add("building_icon_" + std::to_string(b.id), BuildingIcon(b));
    for (const auto& [id, hue] : kInhabitants) {
        sheet.Add("characters_icon_" + std::to_string(id), Portrait(id, hue, 96));
        sheet.Add("characters_avatar_" + std::to_string(id), Portrait(id, hue, 160));
    }
    sheet.Add("header_island_1", Header());
    sheet.Add("header_island_1_bg", HeaderBackground());
    // Models differ in height, 126 pixels at level 1 and 246 at level 4 without a skin. A pivot on
    // the lower edge keeps a building standing on the same spot when its level changes.
    const Point bottom{0.5f, 0.0f};
    for (const BuildingArt& b : kBuildings) {
        for (int level = 1; level <= b.levels; ++level) {
            std::string name =
                "building_" + std::to_string(b.id) + "_level_" + std::to_string(level);
            sheet.Add(name, BuildingModel(b, level, 0), bottom);
            // Building 2 has three levels and two skins, so it yields 3 * (1 + 2) = 9 models.
            for (int skin : b.skins)
                sheet.Add(name + "_skin_" + std::to_string(skin), BuildingModel(b, level, skin),
                          bottom);
        }
    }
    for (const auto& [id, hue] : kInhabitants)
        sheet.Add("inhabitant_" + std::to_string(id), Figure(id, hue), bottom);
    sheet.Add("island_1_ground", Ground());
    sheet.Add("island_1_sea", Sea());
    sheet.Add("story_trigger", StoryTrigger());
    sheet.Add("share_trigger", ShareTrigger());
    return sheet;
}

// Makes a sheet with one sprite that carries the sheet's own key as its name. The hue argument is
// 0.3 for island 1, about 0.918 for island 2 and 1.536 for island 3, so the colours count on Hue
// accepting values above 1.
SheetBuilder PlaceholderSheet(int islandId) {
    const std::string name = "placeholder_island_" + std::to_string(islandId);
    Canvas c(256, 256);
    c.VerticalGradient(0, 0, 256, 256, {178, 226, 246, 255}, {72, 150, 208, 255});
    // The golden angle spreads neighbouring islands' colours apart.
    Color32 grass = Hue(0.3f + 0.618034f * static_cast<float>(islandId - 1), 0.45f, 0.8f);
    IslandShape(c, 128, 150, 108, 64, grass);
    c.DrawDigits(std::to_string(islandId), 128, 138, 12, kWhite, kInk);
    SheetBuilder sheet(name + ".png", 256, 0);
    sheet.Add(name, std::move(c));
    return sheet;
}

}  // namespace ContentGen
