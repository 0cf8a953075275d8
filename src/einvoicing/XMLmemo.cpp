/*
 * Builds a read-only text dialog and colours the text it is given. The constructor ties a
 * highlighter to the text edit's document, so StelIn only has to replace the text and Qt then
 * calls highlightBlock for the new blocks. Nothing parses the XML: the colours come from regular
 * expressions applied to one block at a time.
 */
#include "XMLmemo.h"
#include "EInvoicingKit.h"

#include "ClientVar.h"
#include "WindowKit.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextEdit>

using namespace ClientVar;

namespace {

// Tags, attribute names, attribute values and comments of XML in the colours of a dark
// editor theme.
class XmlHighlighter : public QSyntaxHighlighter {
public:
    explicit XmlHighlighter(QTextDocument *doc)
        : QSyntaxHighlighter(doc)
    {
        m_tag.setForeground(QColor(0x56, 0x9c, 0xd6));
        m_attribute.setForeground(QColor(0x9c, 0xdc, 0xfe));
        m_value.setForeground(QColor(0xce, 0x91, 0x78));
        m_comment.setForeground(QColor(0x6a, 0x99, 0x55));
    }

protected:
    // The order of the four passes matters, because a later setFormat replaces an earlier one. In
    // <!-- <a b="c"> --> the tag, attribute and value colours are set first, and the comment
    // colour then covers them.
    void highlightBlock(const QString &text) override
    {
        static const QRegularExpression tag(QStringLiteral("</?[\\w:.-]+|/?>|<\\?[\\w:-]+|\\?>"));
        static const QRegularExpression attribute(QStringLiteral("\\s([\\w:.-]+)\\s*="));
        static const QRegularExpression value(QStringLiteral("\"[^\"]*\"|'[^']*'"));
        static const QRegularExpression comment(QStringLiteral("<!--.*?-->"));
        for (auto it = tag.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_tag);
        }
        for (auto it = attribute.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Only group 1, the name, is coloured, not the blank before it or the equals sign: in
            // a text that starts with a blank and then id="7", that is start 1, length 2.
            setFormat(int(m.capturedStart(1)), int(m.capturedLength(1)), m_attribute);
        }
        for (auto it = value.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_value);
        }
        for (auto it = comment.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_comment);
        }
    }

private:
    QTextCharFormat m_tag, m_attribute, m_value, m_comment;
};

} // namespace

TXMLMemoForm::TXMLMemoForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("XMLMemoForm"));
    setWindowTitle(QStringLiteral("XML weergave"));
    auto *v = new QVBoxLayout(this);
    MEMO = new QTextEdit(this);
    MEMO->setObjectName(QStringLiteral("MEMO"));
    MEMO->setReadOnly(true);
    MEMO->setAcceptRichText(false);
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    // Where Consolas is missing, the system's fixed-width font takes over, so the columns stay
    // aligned.
    font.setFamilies({QStringLiteral("Consolas"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    MEMO->setFont(font);
    MEMO->setLineWrapMode(QTextEdit::FixedColumnWidth);
    // In FixedColumnWidth mode this number counts characters, not pixels.
    MEMO->setLineWrapColumnOrWidth(80);
    MEMO->setStyleSheet(QStringLiteral("QTextEdit { background: #1e1e1e; color: #d4d4d4; "
                                       "selection-background-color: #264f78; }"));
    // The document becomes the highlighter's parent and deletes it, so no pointer is kept.
    new XmlHighlighter(MEMO->document());
    v->addWidget(MEMO, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BTNok = ksb::einvoicing::button(this, "BTNok", QStringLiteral("Ok"));
    bottom->addWidget(BTNok);
    v->addLayout(bottom);
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    resize(ksb::ui::scaled(1011, UserSchaal), ksb::ui::scaled(630, UserSchaal));
}

void TXMLMemoForm::StelIn(const QString &pMemo)
{
    // Set as plain text, so tags appear as typed instead of being interpreted as HTML.
    MEMO->setPlainText(pMemo);
}
