// The print preview of a whole document, in a module of its own.
#pragma once

#include <QByteArray>
#include <functional>

class QPrinter;
class QWidget;

namespace vek::ui {

struct PreviewModule {
    void (*preview)(QWidget* parent, const QByteArray& pdf, const std::function<void(QPrinter&)>& print);
};

}  // namespace vek::ui
