#pragma once

// A read-only box of text lines that looks and scrolls as a read-only plain-text box: the
// same frame, font, colours, margins, word wrap and line spacing, a scroll bar that counts
// wrapped lines, the wheel, the arrows, Page Up/Down, Space, Home and End. Only the lines
// shown are laid out, so filling it with many lines costs next to nothing; a line not laid
// out yet counts as one line on the scroll bar, as in the plain-text box.
//
// Lines are selected whole: a click selects one, dragging or Shift+click a range, Ctrl+A
// all of them; Ctrl+C and the context menu's copy put the selected lines on the clipboard,
// one per line.

#include <QAbstractScrollArea>
#include <QStringList>

#include <vector>

class QTextLayout;

namespace ksb::relations {

class LinesView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LinesView(QWidget *parent = nullptr);
    ~LinesView() override;

    // Shows these lines (shared, not copied) from the top, with nothing selected.
    void setLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }
    // The lines as one text, separated by line breaks.
    QString toPlainText() const;

    // The selected lines, first and last (-1 when none).
    int selectionStart() const;
    int selectionEnd() const;
    void selectLines(int first, int last);
    void selectAll();
    void copy() const;
    // The line at a point of the viewport (-1 below the last one).
    int lineAt(const QPoint &viewportPos);
    // The first line shown at the top.
    int firstVisibleLine() const { return m_topBlock; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Lays out line i at the viewport's width; its wrapped line count is kept.
    void layOut(QTextLayout &layout, int i);
    int wrappedLines(int i);
    // The height of line i as laid out (the last one with the bottom margin).
    qreal blockHeight(QTextLayout &layout, int i) const;
    void forgetLayout();
    void adjustScrollBars();
    // The top from the scroll bar's value, in lines with unlaid ones counted as one.
    void takeTopFrom(int value);
    int firstLineNumber(int block) const;

    QStringList m_lines;
    // Wrapped line count per line, 0 while not laid out.
    std::vector<int> m_counts;
    int m_totalLines = 0; // all wrapped lines, a line not laid out counting as one
    int m_layoutWidth = -1;
    int m_topBlock = 0; // the line at the top
    int m_topLine = 0; // its first wrapped line shown
    int m_anchor = -1, m_current = -1; // the selection
    // The wrapped lines from the bottom that fill the viewport at this height (-1: not
    // counted since the lines, the font or the width changed).
    int m_bottomLines = -1;
    int m_bottomHeight = -1;
    bool m_adjusting = false;
};

} // namespace ksb::relations
