// Three-cell button pictures: normal, pressed and hover side by side, each
// kButtonCell large. The caption is not in the picture: the button draws its
// configured text over the cell. Corners are blended into the page body
// colour, which is what lies under every button of the skin.
#pragma once

#include <QImage>

namespace skingen {

enum class ButtonStyle {
    Primary,    // blue: moving on (Next, Start, Finish)
    Secondary,  // white with a border: leaving or going back (Exit, Back)
    Upgrade,    // green: the step that writes to the router
};

QImage PaintButton(ButtonStyle style);

}  // namespace skingen
