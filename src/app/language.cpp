#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "files/say.h"

namespace vek::app {

namespace {

std::unique_ptr<QTranslator>& vekTranslator()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

std::unique_ptr<QTranslator>& qtTranslator()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

// The engine's words through the application's translators, in the window's thread or any other.
std::string translated(const char* context, const char* english)
{
    return QCoreApplication::translate(context, english).toStdString();
}

void removeTranslators()
{
    setTranslator(nullptr);
    for (auto* t : {&vekTranslator(), &qtTranslator()}) {
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
}

}  // namespace

const QStringList& shippedLanguages()
{
    // Those the build embedded (VEK_LANGUAGES in src/CMakeLists.txt).
    static const QStringList languages = [] {
        QStringList names;
        for (const QString& file : QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("vek_*.qm")}, QDir::Files))
            names.push_back(file.mid(4, file.size() - 7));
        return names;
    }();
    return languages;
}

QLocale requestedLanguage()
{
    const QString asked = qEnvironmentVariable("VEK_LANGUAGE");
    return asked.isEmpty() ? QLocale::system() : QLocale(asked);
}

QString useLanguage(const QLocale& language)
{
    removeTranslators();
    // The locale's languages in the user's order (de-CH, de, en, …): the first
    // that Vek speaks, unless English comes before it.
    auto vek = std::make_unique<QTranslator>();
    QString spoken;
    for (QString name : language.uiLanguages()) {
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString base = name.section(QLatin1Char('_'), 0, 0);
        if (base == QLatin1String("en") || base == QLatin1String("C")) break;
        // de_Latn_DE finds vek_de: the loader drops the name's parts from the end.
        if (vek->load(QStringLiteral("vek_") + name, QStringLiteral(":/i18n"))) {
            spoken = vek->language();
            break;
        }
    }
    if (spoken.isEmpty()) return QStringLiteral("en");
    QCoreApplication::installTranslator(vek.get());
    vekTranslator() = std::move(vek);
    // Qt's own dialogs (file dialogs, message box buttons), from Debian's
    // qt6-translations-l10n where it is installed; without it they stay English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + spoken, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        qtTranslator() = std::move(qt);
    }
    setTranslator(&translated);
    return spoken;
}

}  // namespace vek::app
