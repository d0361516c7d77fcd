// The credentials form description, for QML.
#pragma once

#include <QObject>
#include <QString>

// A copy of the worker's form, every field of it; the default form has empty
// texts, both flags false and submission mode 0.
class UiCredentialFormData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Instructions READ getInstructions)
    Q_PROPERTY(QString UsernameLabel READ getUsernameLabel)
    Q_PROPERTY(QString PasswordLabel READ getPasswordLabel)
    Q_PROPERTY(QString DefaultUsername READ getDefaultUsername)
    Q_PROPERTY(QString DefaultPassword READ getDefaultPassword)
    Q_PROPERTY(QString HelpLinkText READ getHelpLinkText)
    Q_PROPERTY(QString HelpLinkUrl READ getHelpLinkUrl)
    Q_PROPERTY(QString LoginDirections READ getLoginDirections)
    Q_PROPERTY(bool UsesNtDomain READ getUsesNtDomain)
    Q_PROPERTY(QString DefaultNtDomain READ getDefaultNtDomain)
    Q_PROPERTY(int WindowsCredentialSubmission READ getWindowsCredentialSubmission)
public:
    // Plain values with no link back to the worker, so a Form can be filled in one place and
    // handed over by copy.
    struct Form {
        QString instructions;
        QString usernameLabel;
        QString passwordLabel;
        QString defaultUsername;
        QString defaultPassword;
        QString helpLinkText;
        QString helpLinkUrl;
        QString loginDirections;
        bool usesNtDomain = false;
        QString defaultNtDomain;
        // Not among the properties above, so QML cannot read it; C++ code gets it through
        // getIsValid().
        bool isValid = false;
        // Handed to QML as the bare number, with no range check here.
        int windowsCredentialSubmission = 0;
    };

    explicit UiCredentialFormData(QObject* parent = nullptr);
    // Copies form, so the caller's own may change or go away afterwards.
    UiCredentialFormData(const Form& form, QObject* parent);
    ~UiCredentialFormData() override = default;

    // The getters return copies and there are no setters. The properties have no notify signal
    // either, so a QML binding does not follow a new form by itself: another form needs another
    // object.
    QString getInstructions() const { return form.instructions; }
    QString getUsernameLabel() const { return form.usernameLabel; }
    QString getPasswordLabel() const { return form.passwordLabel; }
    QString getDefaultUsername() const { return form.defaultUsername; }
    QString getDefaultPassword() const { return form.defaultPassword; }
    QString getHelpLinkText() const { return form.helpLinkText; }
    QString getHelpLinkUrl() const { return form.helpLinkUrl; }
    QString getLoginDirections() const { return form.loginDirections; }
    bool getUsesNtDomain() const { return form.usesNtDomain; }
    QString getDefaultNtDomain() const { return form.defaultNtDomain; }
    bool getIsValid() const { return form.isValid; }
    int getWindowsCredentialSubmission() const { return form.windowsCredentialSubmission; }

private:
    // Set only by the constructors, so what QML reads stays the same for the object's whole life.
    Form form;
};
