#pragma once

#include <platform/PasswordPrompt.h>

#include <deque>
#include <memory>
#include <vector>

namespace picbook::testing {

// A password dialog that answers from a script and records what it was shown.
// OK types a text, Cancel cancels, Close uses the close box (changing
// nothing). An exhausted script cancels.
class ScriptedPasswordPrompt final : public PasswordPrompt {
public:
    enum class Kind { Ok, Cancel, Close };
    struct Answer {
        Kind kind;
        QString text;
    };
    // What the scripts of all prompts of one test saw.
    struct Log {
        int dialogs = 0;
        std::vector<QString> modes;
        std::vector<bool> incorrectShown; // per showing
    };

    ScriptedPasswordPrompt(std::shared_ptr<std::deque<Answer>> script, std::shared_ptr<Log> log)
        : m_script(std::move(script)), m_log(std::move(log)) {
        ++m_log->dialogs;
    }

    void setMode(const QString &mode) override { m_mode = mode; }
    void setIncorrectVisible(bool visible) override { m_incorrect = visible; }
    void showModal() override {
        m_log->modes.push_back(m_mode);
        m_log->incorrectShown.push_back(m_incorrect);
        const Answer answer =
            m_script->empty() ? Answer{Kind::Cancel, QString()} : m_script->front();
        if (!m_script->empty())
            m_script->pop_front();
        if (answer.kind == Kind::Ok) {
            m_cancel = false;
            m_text = answer.text;
        } else if (answer.kind == Kind::Cancel) {
            m_cancel = true;
        }
    }
    [[nodiscard]] bool cancelMode() const override { return m_cancel; }
    [[nodiscard]] QString inputPassword() const override { return m_text; }

    static PasswordPromptFactory factory(std::shared_ptr<std::deque<Answer>> script,
                                         std::shared_ptr<Log> log) {
        return [script, log] { return std::make_unique<ScriptedPasswordPrompt>(script, log); };
    }

private:
    std::shared_ptr<std::deque<Answer>> m_script;
    std::shared_ptr<Log> m_log;
    QString m_mode;
    bool m_incorrect = false;
    bool m_cancel = false;
    QString m_text;
};

} // namespace picbook::testing
