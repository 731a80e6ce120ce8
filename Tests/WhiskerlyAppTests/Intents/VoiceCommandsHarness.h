/*
 * Gives tests a real voice-commands model over a commands folder in a temporary directory, with a
 * tool that counts listings before handing them to the real one. Tests change the folder behind
 * the model's back and then watch what the next listing makes of it. URLs the model opens are
 * recorded instead of opened.
 */
#pragma once

#include "Intents/VoiceCommandsModel.h"
#include "Platform/CommandsFolderTool.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace whiskerly::testing {

// A voice-commands model over a commands folder of its own, counting its listings.
struct VoiceCommandsHarness {
    // The real folder rules, with a count of the listings asked for.
    class CountingTool final : public ShortcutsTool {
    public:
        CountingTool(QString folder, std::shared_ptr<std::atomic<int>> lists)
            : tool_(std::move(folder)), lists_(std::move(lists)) {}
        std::optional<ToolRun> run(const QStringList& arguments, std::stop_token stop) override {
            ++*lists_;
            return tool_.run(arguments, stop);
        }
        std::optional<QString> install(const QString& source, const QString& name) override {
            return tool_.install(source, name);
        }

    private:
        CommandsFolderTool tool_;
        std::shared_ptr<std::atomic<int>> lists_;
    };

    QTemporaryDir root;
    // Initialised from root, so root has to stay declared above it.
    QString folder = root.filePath(QStringLiteral("Shortcuts"));
    // Atomic and shared, since listings run off the test's thread and the tool belongs to the
    // model.
    std::shared_ptr<std::atomic<int>> lists = std::make_shared<std::atomic<int>>(0);
    std::vector<QUrl> opened;
    std::unique_ptr<VoiceCommandsModel> model;

    VoiceCommandsHarness() {
        VoiceCommandsModel::Environment environment;
        environment.folder = folder;
        environment.tool = std::make_unique<CountingTool>(folder, lists);
        if (auto bundle = ResourceBundle::locate()) environment.resources = *bundle;
        environment.programPath = root.filePath(QStringLiteral("mewtide"));
        // Captures this, so the harness must stay where it was built.
        environment.openUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        model = std::make_unique<VoiceCommandsModel>(std::move(environment));
    }

    int listCount() const { return *lists; }

    // A command copied in by hand.
    void addByHand(const QString& phrase) {
        QDir().mkpath(folder);
        QFile file(folder + u'/' + phrase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // The execute bit matters: a file without it isn't listed as a command.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The next listing fails: others may write the folder.
    void breakFolder() {
        QDir().mkpath(folder);
        // chmod sets the mode exactly, whatever the umask, and a listing refuses a folder others
        // can write.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }
};

}  // namespace whiskerly::testing
