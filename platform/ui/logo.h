#pragma once
// The product's logo: a wing over a trade arrow on an orange tile, shown by the main window and
// the help page.
#include <QImage>

// The logo as a square picture of the given side, drawn at twice the side and scaled down.
QImage ProductLogo(int side);
