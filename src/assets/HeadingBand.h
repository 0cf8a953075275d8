#pragma once

// The heading band of an investment's dialog ("RoundRect") with its label "LBLomsinv", in
// the grid header's colours.

class QFrame;
class QLabel;
class QWidget;

namespace ksb::assets {

QFrame *headingBand(QWidget *parent, QLabel *&label);

} // namespace ksb::assets
