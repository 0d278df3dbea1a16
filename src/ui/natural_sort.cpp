#include "ui/natural_sort.h"

namespace vek::ui {

bool naturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            // Leading zeros aside, the longer run is the larger number.
            const qsizetype si = i, sj = j;
            while (i < a.size() && a[i] == u'0') ++i;
            while (j < b.size() && b[j] == u'0') ++j;
            const qsizetype di = i, dj = j;
            while (i < a.size() && a[i].isDigit()) ++i;
            while (j < b.size() && b[j].isDigit()) ++j;
            if (i - di != j - dj) return i - di < j - dj;
            for (qsizetype k = 0; k < i - di; ++k)
                if (a[di + k] != b[dj + k]) return a[di + k] < b[dj + k];
            if (di - si != dj - sj) return di - si < dj - sj;
            continue;
        }
        const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
        if (x != y) return x < y;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    return a < b;  // alike but for case: a fixed order all the same
}

bool NaturalSort::lessThan(const QModelIndex& a, const QModelIndex& b) const
{
    const QVariant x = a.data(Qt::UserRole), y = b.data(Qt::UserRole);
    if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
        return naturalLess(x.toString(), y.toString());
    return x.toDouble() < y.toDouble();
}

}  // namespace vek::ui
