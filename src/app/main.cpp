#include <QApplication>
#include <QScreen>

#include "ui/frenchbarform.h"
#include "ui/look.h"
#include "ui/prompts.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    vek::ui::installFontSubstitutes();

    vek::ui::MessageBoxPrompts prompts;
    vek::ui::FrenchBarForm calculator(prompts);
    calculator.move(calculator.screen()->availableGeometry().center() - calculator.rect().center());
    calculator.show();
    return app.exec();
}
