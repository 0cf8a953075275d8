#pragma once

// A list window timed as the user meets it: from the server's answer (its bytes) to the
// first painted frame of the window, on data the window has not shown before. The
// reference is the limit of that work: the same answer decoded and its rows and columns
// shown by a bare Qt view (a QTableView over a minimal model of the decoded table) in a
// window of the same size, painted the same way. Both sides run in turns (Ratio.h) at
// each size; the ratio line names both sides and the size:
//   ratio investment register shown and painted / (decode + bare view), 10000 rows: ...

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace ksb::bench {

struct ShownGoal {
    std::string window; // e.g. "investment register"
    double goal = 1.5;
    std::vector<int> sizes = {1'000, 10'000, 100'000};
    // The server's answer with `rows` rows; variants 0, 1 and 2 differ in content, so
    // every round shows rows its window did not show the round before.
    std::function<QByteArray(int rows, int variant)> answer;
    QString dataset = QStringLiteral("QRY"); // the dataset the window lists
    QStringList columns; // the columns the window shows; the bare view shows these
    // Decodes the answer and gives it to the window as the window's own read does;
    // returns the window to paint (it stays open and is owned by the bench).
    std::function<QWidget *(const QByteArray &answer)> show;
    QSize windowSize{1280, 720}; // the bare view's window gets the same size
    int rounds = 9;
};

// Gives the grids the colours and row height the client uses without a style file of its
// own (the login sets them in the program); without them a grid paints its texts and
// header in transparent colours, and a grab shows an empty list. Every bench that shows a
// window calls it at start, before any window is made.
void useClientGridColours();

// Paints the window's next frame as it would reach the screen: the window shown (at its
// size) if it was not yet, pending layout work done, then the whole window rendered.
void paintFrame(QWidget *window, QSize size);

// Registers one ratio per size. Every answer is built before the first round is timed.
bool registerShown(ShownGoal goal);

} // namespace ksb::bench
