#pragma once
// A dialog service for tests: records every box and answers from a script.

#include "base/ui/Dialogs.h"

#include <QString>
#include <QUrl>
#include <deque>
#include <vector>

class ScriptedDialogs : public DialogService {
public:
    ScriptedDialogs();            // installs itself
    ~ScriptedDialogs() override;  // brings back the previous service

    // answers, in order; with none left a box answers its default (or first) button
    void answer(int button) { answers.push_back(button); }
    void answerFile(const QString& path) { fileAnswers.push_back(path); }

    int message(const MessageRequest& request) override;
    QString file(const FileRequest& request) override;
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

    // texts of every box so far
    QStringList texts() const;
    bool sawText(const QString& text) const;
    int countText(const QString& text) const;
    const MessageRequest& last() const { return messages.back(); }

    std::vector<MessageRequest> messages;
    std::vector<FileRequest> files;
    std::vector<QUrl> urls;
    std::vector<QStringList> programs;   // program followed by its arguments
    std::deque<int> answers;
    std::deque<QString> fileAnswers;
    bool urlResult = true;
    bool programResult = true;

private:
    DialogService* previous_;
};
