/*
 * Draws the shared UI sprites from coded shapes and collects them in one SheetBuilder. The helpers
 * each return a finished Canvas, and GeneralSheet gives it a name and, where needed, a pivot or
 * nine-slice borders. Shapes are painted in call order, so a later one covers an earlier one, and
 * outlines come from a larger dark shape under a smaller coloured one. Drawing coordinates start
 * at the top left with y growing downwards, while sprite pivots are fractions measured from the
 * bottom.
 */
#include "tools/content_gen/general_art.h"

#include <string>

namespace ContentGen {

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kInk{40, 44, 60, 255};
constexpr Color32 kGold{255, 200, 60, 255};

// The body polygon lies a few pixels inside the outline polygon, which leaves the dark rim. The
// lighter top and facet both meet the line y = 38, where the gem is widest.
Canvas Gem() {
    Canvas c(96, 96);
    const Point outline[] = {{24, 14}, {72, 14}, {92, 38}, {48, 90}, {4, 38}};
    const Point body[] = {{27, 19}, {69, 19}, {85, 38}, {48, 82}, {11, 38}};
    const Point top[] = {{27, 19}, {69, 19}, {85, 38}, {11, 38}};
    const Point facet[] = {{34, 38}, {62, 38}, {48, 80}};
    c.FillPolygon(outline, {30, 90, 160, 255});
    c.FillPolygon(body, {64, 170, 240, 255});
    c.FillPolygon(top, {140, 214, 255, 255});
    c.FillPolygon(facet, {96, 196, 250, 255});
    c.Line({30, 24}, {42, 24}, 4, WithAlpha(kWhite, 200));
    return c;
}

Canvas Key() {
    Canvas c(96, 96);
    Color32 dark = Shade(kGold, -0.45f);
    // The dark ring reaches from radius 8 to 22 and the gold one from 11 to 19, which leaves a 3
    // pixel line on the inside and the outside.
    c.FillRing(30, 48, 22, 8, dark);
    c.FillRing(30, 48, 19, 11, kGold);
    c.FillRoundedRect(48, 42, 92, 54, 4, dark);
    c.FillRoundedRect(50, 44, 90, 52, 3, kGold);
    // The teeth start at y = 52, where the gold of the shaft ends, so they join its dark lower
    // edge.
    c.FillRect(72, 52, 80, 68, dark);
    c.FillRect(84, 52, 90, 62, dark);
    return c;
}

Canvas Energy() {
    Canvas c(96, 96);
    const Point tipOutline[] = {{48, 4}, {78, 56}, {18, 56}};
    const Point tip[] = {{48, 10}, {74, 56}, {22, 56}};
    // Both outline shapes must come before both fills. The outline circle reaches up to y = 60 -
    // 31 = 29, so drawn after the tip's fill it would cover part of it and leave a dark arc across
    // the drop.
    c.FillPolygon(tipOutline, {24, 96, 170, 255});
    c.FillCircle(48, 60, 31, {24, 96, 170, 255});
    c.FillPolygon(tip, {80, 170, 240, 255});
    c.FillCircle(48, 60, 27, {80, 170, 240, 255});
    c.FillEllipse(38, 56, 6, 10, WithAlpha(kWhite, 190));
    return c;
}

// The body is the same open or closed; only the lid, the glow and the fittings change. The two
// flags are independent, so an open gold chest can be drawn too, though GeneralSheet does not ask
// for one.
Canvas Chest(bool open, bool gold) {
    Canvas c(160, 144);
    Color32 wood = gold ? Color32{236, 178, 40, 255} : Color32{176, 104, 56, 255};
    Color32 band = gold ? Color32{255, 236, 150, 255} : kGold;
    Color32 dark = Shade(wood, -0.55f);
    c.FillEllipse(80, 136, 70, 7, {0, 0, 0, 60});
    // The open lid ends at y = 50 and the body starts at 66, so the glow and a dark strip show
    // between them. The closed lid reaches down to 76 and the body, drawn later, covers its lower
    // edge.
    if (open) {
        c.FillEllipse(80, 66, 64, 40, WithAlpha({255, 240, 170, 255}, 150));
        c.FillRoundedRect(14, 12, 146, 50, 14, dark);
        c.FillRoundedRect(18, 16, 142, 46, 11, Shade(wood, 0.1f));
        c.FillRect(18, 58, 142, 70, Shade(dark, -0.4f));
    } else {
        c.FillRoundedRect(14, 30, 146, 76, 20, dark);
        c.FillRoundedRect(18, 34, 142, 72, 17, Shade(wood, 0.1f));
    }
    c.FillRoundedRect(14, 66, 146, 134, 6, dark);
    c.FillRoundedRect(18, 70, 142, 130, 4, wood);
    c.FillRect(18, 70, 142, 80, band);
    // On a closed chest the upright band starts at y = 30 so that it runs over the lid as well. On
    // an open one it starts at the body.
    c.FillRect(70, open ? 70 : 30, 90, 130, band);
    // The comma joins both calls into the one statement the if controls. With a semicolon instead,
    // the second rectangle would be drawn on open chests too.
    if (!open)
        c.FillRoundedRect(68, 62, 92, 90, 5, dark), c.FillRoundedRect(72, 66, 88, 86, 3, band);
    return c;
}

// White icons on clear ground, 64 x 64: screens tint them with their colours.
Canvas Icon(const std::string& kind) {
    // An unknown kind matches no branch and returns a clear canvas without any error, so a name
    // added to the list in GeneralSheet needs a branch here. With a single colour, overlapping
    // shapes merge and inner detail has to be left as a gap.
    Canvas c(64, 64);
    const Color32 w = kWhite;
    if (kind == "close") {
        c.Line({16, 16}, {48, 48}, 7, w);
        c.Line({48, 16}, {16, 48}, 7, w);
    } else if (kind == "back" || kind == "arrow_left") {
        c.Line({40, 12}, {20, 32}, 7, w);
        c.Line({20, 32}, {40, 52}, 7, w);
    } else if (kind == "arrow_right") {
        c.Line({24, 12}, {44, 32}, 7, w);
        c.Line({44, 32}, {24, 52}, 7, w);
    } else if (kind == "menu") {
        for (float y : {18.0f, 32.0f, 46.0f})
            c.Line({14, y}, {50, y}, 6, w);
    } else if (kind == "share") {
        c.Line({18, 32}, {46, 16}, 4, w);
        c.Line({18, 32}, {46, 48}, 4, w);
        c.FillCircle(18, 32, 8, w);
        c.FillCircle(46, 16, 8, w);
        c.FillCircle(46, 48, 8, w);
    } else if (kind == "info") {
        c.FillRing(32, 32, 27, 21, w);
        c.FillCircle(32, 20, 4, w);
        c.FillRoundedRect(29, 27, 35, 46, 2, w);
    } else if (kind == "lock") {
        // The body hides the lower part of the ring, and what remains above y = 28 is the shackle.
        c.FillRing(32, 26, 15, 9, w);
        c.FillRoundedRect(14, 28, 50, 56, 5, w);
    } else if (kind == "location") {
        const Point tip[] = {{14, 30}, {50, 30}, {32, 60}};
        c.FillPolygon(tip, w);
        c.FillRing(32, 24, 18, 7, w);
    } else if (kind == "diary") {
        // The spine is the gap between the two parts.
        c.FillRoundedRect(12, 8, 19, 56, 3, w);
        c.FillRoundedRect(23, 8, 52, 56, 4, w);
    } else if (kind == "develop") {
        c.Line({18, 50}, {38, 26}, 7, w);
        const Point head[] = {{30, 10}, {54, 30}, {46, 38}, {22, 18}};
        c.FillPolygon(head, w);
    } else if (kind == "switch_island") {
        c.Line({12, 22}, {46, 22}, 5, w);
        const Point right[] = {{44, 12}, {56, 22}, {44, 32}};
        c.FillPolygon(right, w);
        c.Line({18, 42}, {52, 42}, 5, w);
        const Point left[] = {{20, 32}, {8, 42}, {20, 52}};
        c.FillPolygon(left, w);
    } else if (kind == "reminder") {
        const Point bell[] = {{32, 8}, {46, 20}, {48, 42}, {54, 48}, {10, 48}, {16, 42}, {18, 20}};
        c.FillPolygon(bell, w);
        c.FillCircle(32, 53, 6, w);
    } else if (kind == "checklist") {
        for (float y : {16.0f, 32.0f, 48.0f}) {
            c.FillRoundedRect(10, y - 5, 20, y + 5, 2, w);
            c.Line({28, y}, {54, y}, 5, w);
        }
    } else if (kind == "camera") {
        c.StrokeRoundedRect(8, 18, 56, 52, 8, 5, w);
        c.FillRoundedRect(22, 11, 42, 21, 3, w);
        c.FillRing(32, 35, 11, 6, w);
    } else if (kind == "check") {
        c.Line({12, 34}, {26, 48}, 7, w);
        c.Line({26, 48}, {52, 18}, 7, w);
    }
    return c;
}

// The same inset on all four sides must leave a middle to stretch: the 96 pixel button with inset
// 36 keeps 96 - 72 = 24 pixels. It should also reach past the rounded corner where the image has
// room, as 36 does for radius 32.
SheetSprite NineSlice(std::string name, Canvas image, int inset) {
    return SheetSprite{std::move(name),
                       std::move(image),
                       {0.5f, 0.5f},
                       std::array<int, 4>{inset, inset, inset, inset}};
}

Canvas RoundedWhite(int size, float radius) {
    Canvas c(size, size);
    c.FillRoundedRect(0, 0, static_cast<float>(size), static_cast<float>(size), radius, kWhite);
    return c;
}

// A radius of half the height turns the ends into semicircles, so width should be no less than
// height.
Canvas Pill(int width, int height, Color32 c) {
    Canvas image(width, height);
    image.FillRoundedRect(0, 0, static_cast<float>(width), static_cast<float>(height),
                          static_cast<float>(height) / 2, c);
    return image;
}

Canvas Mascot(int size, float hue) {
    Canvas c(size, size);
    // The shapes are laid out on a 128 pixel grid and multiplied by s, so size 256 gives s = 2 and
    // redraws them at twice the size instead of enlarging pixels. As in Energy, both outline
    // shapes precede the fills.
    const float s = static_cast<float>(size) / 128.0f;
    Color32 body = Hue(hue, 0.45f, 0.95f);
    Color32 dark = Shade(body, -0.5f);
    const Point tipOutline[] = {{64 * s, 4 * s}, {106 * s, 70 * s}, {22 * s, 70 * s}};
    const Point tip[] = {{64 * s, 11 * s}, {101 * s, 70 * s}, {27 * s, 70 * s}};
    c.FillPolygon(tipOutline, dark);
    c.FillCircle(64 * s, 80 * s, 44 * s, dark);
    c.FillPolygon(tip, body);
    c.FillCircle(64 * s, 80 * s, 40 * s, body);
    c.FillCircle(50 * s, 72 * s, 5 * s, kInk);
    c.FillCircle(78 * s, 72 * s, 5 * s, kInk);
    c.FillEllipse(40 * s, 86 * s, 7 * s, 4 * s, WithAlpha({255, 140, 150, 255}, 160));
    c.FillEllipse(88 * s, 86 * s, 7 * s, 4 * s, WithAlpha({255, 140, 150, 255}, 160));
    c.Line({56 * s, 90 * s}, {72 * s, 90 * s}, 3 * s, kInk);
    return c;
}

Canvas MascotBackground(int outfit, float hue) {
    Canvas c(256, 256);
    c.VerticalGradient(0, 0, 256, 256, Hue(hue, 0.2f, 1.0f), Hue(hue, 0.45f, 0.85f));
    c.FillCircle(60, 70, 40, WithAlpha(kWhite, 70));
    c.FillCircle(200, 180, 56, WithAlpha(kWhite, 50));
    c.DrawDigits(std::to_string(outfit), 216, 36, 5, WithAlpha(kWhite, 200));
    return c;
}

// Outfits 0, 1 and 2 get 0.12, 0.55 and 0.95, and later ones step down by 0.2. Outfit 4 would come
// back to 0.55, the hue of outfit 1, so a kOutfitCount above 4 needs another formula to keep the
// colours distinct.
float OutfitHue(int outfit) {
    if (outfit == 0) return 0.12f;
    return outfit == 1 ? 0.55f : 0.95f - 0.2f * static_cast<float>(outfit - 2);
}

}  // namespace

SheetBuilder GeneralSheet() {
    SheetBuilder sheet("general_ui.png", 1024);
    sheet.Add("gem", Gem());
    sheet.Add("key", Key());
    sheet.Add("energy", Energy());
    sheet.Add("chest_closed", Chest(false, false));
    sheet.Add("chest_open", Chest(true, false));
    sheet.Add("chest_gold", Chest(false, true));
    for (const char* kind :
         {"close", "back", "menu", "share", "info", "lock", "location", "diary", "develop",
          "switch_island", "reminder", "checklist", "arrow_left", "arrow_right", "camera", "check"})
        sheet.Add(std::string("icon_") + kind, Icon(kind));

    sheet.Add(NineSlice("button", RoundedWhite(96, 32), 36));
    Canvas outline(96, 96);
    // Same size, radius and inset as button, so the outline fits over it at whatever size both are
    // stretched to.
    outline.StrokeRoundedRect(0, 0, 96, 96, 32, 4, kWhite);
    sheet.Add(NineSlice("button_outline", std::move(outline), 36));
    Canvas round(96, 96);
    // Added without borders: a circle has no straight edge that could be stretched.
    round.FillCircle(48, 48, 48, kWhite);
    sheet.Add("button_round", std::move(round));
    sheet.Add(NineSlice("panel", RoundedWhite(64, 24), 26));
    sheet.Add(NineSlice("panel_card", RoundedWhite(48, 12), 14));
    sheet.Add(NineSlice("panel_dim", Canvas(16, 16, kWhite), 4));
    // A height of 24 with two insets of 11 leaves 2 pixels to stretch. The track and the fill hold
    // identical pixels, so their ends match.
    sheet.Add(NineSlice("progress_bar_bg", Pill(48, 24, kWhite), 11));
    sheet.Add(NineSlice("progress_bar_fill", Pill(48, 24, kWhite), 11));
    Canvas badge = Pill(80, 36, {236, 72, 80, 255});
    const Point star[] = {{40, 6},  {44, 15}, {54, 15}, {46, 21}, {49, 31},
                          {40, 25}, {31, 31}, {34, 21}, {26, 15}, {36, 15}};
    badge.FillPolygon(star, kWhite);
    sheet.Add("badge_new", std::move(badge));

    for (int outfit = 0; outfit < kOutfitCount; ++outfit) {
        const std::string id = std::to_string(outfit);
        Canvas preview = Mascot(128, OutfitHue(outfit));
        // The id is drawn last to lie on top of the figure. Position and size double with the
        // canvas: (64, 108) at 3 here, (128, 216) at 6 on the body below.
        preview.DrawDigits(id, 64, 108, 3, kWhite, kInk);
        sheet.Add("mascot_outfit_" + id, std::move(preview));
        Canvas body = Mascot(256, OutfitHue(outfit));
        body.DrawDigits(id, 128, 216, 6, kWhite, kInk);
        // The pivot is the middle of the lower edge, so the figure is placed by where it stands.
        sheet.Add("mascot_outfit_" + id + "_body", std::move(body), {0.5f, 0.0f});
        sheet.Add("mascot_theme_" + id + "_background",
                  MascotBackground(outfit, OutfitHue(outfit)));
    }
    return sheet;
}

}  // namespace ContentGen
