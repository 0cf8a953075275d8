/*
 * Keeps a set of controls in agreement about one 32-bit colour. The colour has no variable of its
 * own: Color() reads red, green and blue back from the decimal fields and adds FAlpha as the top
 * byte. Typed values, decimal or hexadecimal, go through SetColor, which rewrites the fields, the
 * square, the strip and the swatch. A change in the square comes back through ColorQuadChange,
 * which writes the fields directly, while the strip only hands its hue to the square. The fields
 * must therefore be filled before the swatch is drawn from Color().
 */
#include "ColorPicker.h"

#include "ColorControls.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>

namespace {

// A value above 255 wraps instead of being clamped: the fields take three digits, so 300 counts as
// 300 - 256 = 44.
int field(const QLineEdit *e)
{
    return e->text().trimmed().toInt() % 256; // not a number: 0
}

} // namespace

TColorPickerFrame::TColorPickerFrame(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorPickerFrame1"));
    setFixedSize(228, 362);
    setAutoFillBackground(true);
    auto *PanelPick = new QWidget(this);
    PanelPick->setObjectName(QStringLiteral("PanelPick"));
    PanelPick->setGeometry(0, 0, 228, 322);
    ColorQuad = new TColorQuad(PanelPick);
    ColorQuad->setObjectName(QStringLiteral("ColorQuad"));
    ColorQuad->setGeometry(8, 8, 185, 185);
    ColorPicker = new THuePicker(PanelPick);
    ColorPicker->setObjectName(QStringLiteral("ColorPicker"));
    ColorPicker->setGeometry(208, 8, 10, 185);
    ColorBox = new QLabel(PanelPick);
    ColorBox->setObjectName(QStringLiteral("ColorBox"));
    ColorBox->setGeometry(8, 200, 105, 105);
    EDhex = new QLineEdit(QStringLiteral("0"), PanelPick);
    EDhex->setObjectName(QStringLiteral("EDhex"));
    EDhex->setGeometry(128, 200, 92, 22);
    EDhex->setAlignment(Qt::AlignRight);
    // An empty field also matches, so editingFinished can arrive with nothing typed; EDhexExit
    // then leaves the colour alone.
    EDhex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,8}")), EDhex));
    const char *labels[] = {"R :", "G :", "B :"};
    QLineEdit **edits[] = {&edr, &edg, &edb};
    const char *names[] = {"edr", "edg", "edb"};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel(QLatin1String(labels[i]), PanelPick);
        // Rows are 24 pixels apart, at 224, 248 and 272, which leaves 296 for the alpha slider.
        l->setGeometry(128, 224 + 24 * i, 25, 22);
        auto *e = new QLineEdit(QStringLiteral("0"), PanelPick);
        e->setObjectName(QLatin1String(names[i]));
        e->setGeometry(176, 224 + 24 * i, 44, 22);
        e->setAlignment(Qt::AlignRight);
        e->setMaxLength(3);
        // Digits only: a sign or letters never reach the colour.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));
        // editingFinished does not fire on setText, so SetColor can rewrite these fields without
        // ending up here again.
        connect(e, &QLineEdit::editingFinished, this, [this] { EDrExit(); });
        *edits[i] = e;
    }
    EDAlpha = new QSlider(Qt::Horizontal, PanelPick);
    EDAlpha->setObjectName(QStringLiteral("EDAlpha"));
    EDAlpha->setGeometry(128, 296, 92, 19);
    EDAlpha->setRange(0, 255);
    EDAlpha->setValue(255);
    auto *PANELbtn = new QWidget(this);
    PANELbtn->setObjectName(QStringLiteral("PANELbtn"));
    PANELbtn->setGeometry(0, 322, 228, 40);
    auto *b = new QHBoxLayout(PANELbtn);
    b->setContentsMargins(5, 5, 5, 5);
    b->addStretch(1);
    BTNok = new QPushButton(QStringLiteral("Ok"), PANELbtn);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), PANELbtn);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    for (QPushButton *x : {BTNok, BTNcancel}) {
        ksb::ui::makePlainButton(x);
        x->setFixedSize(90, 30);
        b->addWidget(x);
    }
    ColorQuad->OnChange = [this](const QColor &) { ColorQuadChange(); };
    ColorPicker->OnChange = [this](double hue) { ColorQuad->SetHue(hue); };
    connect(EDhex, &QLineEdit::editingFinished, this, [this] { EDhexExit(); });
    connect(EDAlpha, &QSlider::valueChanged, this, [this] { EDAlphaChange(); });
    connect(BTNok, &QPushButton::clicked, this, [this] { emit OnOk(this); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { emit OnCancel(this); });
    // FAlpha starts at -1, so this call passes the equality test in SetAlpha and gives it a valid
    // value.
    SetAlpha(255);
}

quint32 TColorPickerFrame::Color() const
{
    // The casts come before the multiplications because 255 * 0x1000000 does not fit a signed int.
    // Fields 255, 128, 0 with alpha 255 give 0xFFFF8000.
    return quint32(field(edr)) * 0x10000u + quint32(field(edg)) * 0x100u + quint32(field(edb))
        + quint32(FAlpha % 256) * 0x1000000u;
}

// Values outside the byte range are clamped, so 300 becomes 255. If the slider moves, its signal
// runs EDAlphaChange, which stores the same value again and redraws the swatch; the equality test
// stops needless repeats.
void TColorPickerFrame::SetAlpha(int v)
{
    if (v == FAlpha)
        return;
    FAlpha = std::clamp(v, 0, 255);
    EDAlpha->setValue(FAlpha);
}

// Splits the number into its bytes: 0x80FF8000 gives fields 255, 128 and 0, alpha 128 and the
// hexadecimal text FF8000.
void TColorPickerFrame::SetColor(quint32 v)
{
    edr->setText(QString::number((v >> 16) & 0xFF));
    edg->setText(QString::number((v >> 8) & 0xFF));
    edb->setText(QString::number(v & 0xFF));
    // Comes after the three fields, because a moving slider redraws the swatch from Color(), which
    // reads them.
    SetAlpha(int(v >> 24));
    EDhex->setText(QStringLiteral("%1").arg(v & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper());
    // The square and strip show the colour; the fields keep the exact bytes.
    const QColor c = QColor::fromRgb(v | 0xFF000000u);
    ColorQuad->SetColour(c);
    ColorPicker->SetHue(ColorQuad->Hue());
    ShowSwatch(Color());
    // Emitted last, so a listener that calls Color() gets the new value.
    emit OnChange(this);
}

// Writes the fields itself instead of calling SetColor, which would set the square again from its
// own change. Alpha stays as it was.
void TColorPickerFrame::ColorQuadChange()
{
    const QColor c = ColorQuad->Colour();
    EDhex->setText(QStringLiteral("%1%2%3")
                       .arg(c.red(), 2, 16, QLatin1Char('0'))
                       .arg(c.green(), 2, 16, QLatin1Char('0'))
                       .arg(c.blue(), 2, 16, QLatin1Char('0'))
                       .toUpper());
    edr->setText(QString::number(c.red()));
    edg->setText(QString::number(c.green()));
    edb->setText(QString::number(c.blue()));
    ShowSwatch(Color());
    emit OnChange(this);
}

// Goes through SetColor so that the wrapped values are written back: a typed 300 shows as 44
// afterwards.
void TColorPickerFrame::EDrExit()
{
    SetColor(quint32(field(edr)) * 0x10000u + quint32(field(edg)) * 0x100u + quint32(field(edb))
             + quint32(FAlpha) * 0x1000000u);
}

// With alpha 128, FF8000 becomes 0x80FF8000, while 40FF8000 sets alpha to 64. Seven digits also
// count as carrying their own alpha, in a single digit.
void TColorPickerFrame::EDhexExit()
{
    bool ok = false;
    const QString text = EDhex->text().trimmed();
    const quint32 v = text.toUInt(&ok, 16);
    if (!ok)
        return;
    // Six digits keep the current alpha; eight carry their own.
    SetColor(text.size() <= 6 ? (v | quint32(FAlpha) << 24) : v);
}

void TColorPickerFrame::EDAlphaChange()
{
    FAlpha = EDAlpha->value();
    ShowSwatch(Color());
}

void TColorPickerFrame::ShowSwatch(quint32 c)
{
    // fromRgba keeps the alpha byte; fromRgb would make the swatch opaque.
    const QColor colour = QColor::fromRgba(c);
    ColorBox->setProperty("colour", c);
    ColorBox->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4); border: 1px solid gray;")
                                .arg(colour.red())
                                .arg(colour.green())
                                .arg(colour.blue())
                                .arg(colour.alpha()));
}
