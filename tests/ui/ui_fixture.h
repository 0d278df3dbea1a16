// Helpers for driving the windows under the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <utility>
#include <vector>

#include "ui/prompts.h"

namespace vek::ui::test {

// Answers every prompt as told and keeps what was asked.
class RecordingPrompts : public Prompts {
public:
    bool ask(QWidget*, const Prompt& p) override
    {
        asked.push_back(p);
        bool said = answer;
        if (!answers.empty()) {
            said = answers.front();
            answers.erase(answers.begin());
        }
        // No to Replace? shows the file dialog again, at that file: cancelled there,
        // unless told what to answer.
        if (const int in = p.text.indexOf(" already exists in "); in > 0 && p.text.endsWith("Replace it?") && !said)
            refusedPath = p.text.mid(in + 19, p.text.indexOf('\n') - in - 20) + "/" + p.text.left(in);
        return said;
    }
    QString saveFileName(QWidget*, const QString&, const QString& suggested, const QString&) override
    {
        suggestedNames.push_back(suggested);
        const bool again = std::exchange(refusedPath, QString()) == suggested;
        if (!fileNames.isEmpty()) return fileNames.takeFirst();
        return again ? QString() : fileName;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString& directory) override
    {
        openDirectories.push_back(directory);
        return openName;
    }
    Unsaved unsavedChanges(QWidget*, const QString& text) override
    {
        unsavedAsked.push_back(text);
        return unsavedAnswer;
    }
    ChangedOnDisk changedOnDisk(QWidget*, const QString& text) override
    {
        changedAsked.push_back(text);
        return changedAnswer;
    }
    void printPreview(QWidget*, const std::function<void(QPrinter&)>& paint) override
    {
        ++previews;
        if (printer) paint(*printer);
    }
    void documentPreview(QWidget*, const QByteArray& pdf, const std::function<void(QPrinter&)>& print) override
    {
        ++previews;
        previewed = pdf;
        if (whilePreviewing) whilePreviewing();
        if (printer) print(*printer);
    }
    QStringList fileNames;  // what the next save dialogs answer, in turn; then `fileName`
    QString fileName;       // what the save dialog answers; empty is Cancel
    QString openName;       // what the open dialog answers
    Unsaved unsavedAnswer = Unsaved::cancel;
    QStringList unsavedAsked;
    ChangedOnDisk changedAnswer = ChangedOnDisk::cancel;
    QStringList changedAsked;  // the questions Save asked about a file changed on disk
    QStringList suggestedNames;
    QStringList openDirectories;            // where each open dialog started
    QPrinter* printer = nullptr;            // where the preview prints, if anywhere
    std::function<void()> whilePreviewing;  // what happens while the user looks at a document preview
    int previews = 0;
    QByteArray previewed;  // the document a document preview showed
    std::vector<Prompt> asked;
    std::vector<bool> answers;  // the next questions' answers, in turn; then `answer`
    bool answer = true;
    QString refusedPath;  // the file the last replace question was answered No about
};

template <typename T = QWidget>
T* child(const QWidget* parent, const QString& name)
{
    T* w = parent->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

inline void click(const QWidget* parent, const QString& name)
{
    auto* b = child<QAbstractButton>(parent, name);
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void setText(const QWidget* parent, const QString& name, const QString& text)
{
    child<QLineEdit>(parent, name)->setText(text);
}

}  // namespace vek::ui::test
