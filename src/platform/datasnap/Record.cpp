/*
 * Connects the basic field types to the visitor's value() overloads. Fields go by reference, so
 * the same call lets a writer read a field and a reader fill it; a QStringList is wrapped in a
 * slot that presents it as an array.
 */
#include "Record.h"

namespace ksb::datasnap {

void visitValue(FieldVisitor &v, int &x) { v.value(x); }
void visitValue(FieldVisitor &v, qint64 &x) { v.value(x); }
void visitValue(FieldVisitor &v, double &x) { v.value(x); }
void visitValue(FieldVisitor &v, bool &x) { v.value(x); }
void visitValue(FieldVisitor &v, QString &x) { v.value(x); }
void visitValue(FieldVisitor &v, QChar &x) { v.value(x); }

namespace {
class StringListSlot final : public ArraySlot {
public:
    explicit StringListSlot(QStringList &list) : m_list(list) {}
    int size() const override { return static_cast<int>(m_list.size()); }
    bool resize(int n) override
    {
        // Old strings are dropped, so visitElement then fills n empty ones.
        m_list.clear();
        for (int i = 0; i < n; ++i)
            m_list.append(QString());
        return true;
    }
    void visitElement(int i, FieldVisitor &v) override { v.value(m_list[i]); }

private:
    QStringList &m_list; // not owned
};
} // namespace

void visitValue(FieldVisitor &v, QStringList &x)
{
    StringListSlot slot(x);
    v.value(slot);
}

} // namespace ksb::datasnap
