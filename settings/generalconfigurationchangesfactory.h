// Builds the list of changes that the selected profile will make to the machine.
#pragma once

#include <string>

#include "worker/generalconfigurationchanges.h"

namespace nrv {

class RuntimeData;
class SectionElement;
class SettingElement;

// Fills the list in its constructor from the settings of the selected profile, one item per
// setting that the list shows; the caller owns the object and reads it through the base class.
class GeneralConfigurationChangesFactory : public GeneralConfigurationChanges {
public:
    explicit GeneralConfigurationChangesFactory(RuntimeData* runtimeData);
    // A list built earlier, handed on as it is: no session is read.
    explicit GeneralConfigurationChangesFactory(std::vector<ConfigurationChangeItem> changes);

    // Fills the list afresh from the selected profile (what was listed before is dropped).
    void buildConfigurationChanges();
    void processSection(SectionElement* section);
    void processSettingElement(SettingElement* setting);
    // The text between the first two apostrophes of the text; "" when there are not two.
    std::string getCertificateNameFromRepairedText(std::string text);

private:
    RuntimeData* runtimeData;  // not owned
};

}  // namespace nrv
