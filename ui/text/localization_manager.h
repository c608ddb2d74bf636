// LocalizationManager: every visible text comes from the host by key, in the
// host's current language. It also holds the current language code and
// whether that language is written right to left, as streams that texts,
// buttons and screens follow.
//
// The host is asked on every lookup (nothing is cached); whatever it answers
// is the text. The language streams are fed on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/container/di_container.h"
#include "core/container/lazy.h"
#include "core/startup/i_localization_manager.h"
#include "host_link/bridge/host/i_host.h"
#include "platform/json/record.h"
#include "platform/rx/behavior_subject.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo {

class LocalizationManager : public ILocalizationManager {
  public:
    // The right-to-left language codes; their names are matched against codes.
    enum class RTLLanguageCode {
        yi = 0,
        uz_AF = 1,
        ur = 2,
        ps = 3,
        ks = 4,
        khw = 5,
        he = 6,
        ha = 7,
        fa = 8,
        dv = 9,
        ckb = 10,
        arc = 11,
        ar = 12,
    };

    // The host is taken from the container's BridgeHolder on first use.
    explicit LocalizationManager(DIContainer& container);

    // Registers the manager and its ILocalizationManager key in `container`.
    static void Register(DIContainer& container);

    std::string GetLocalizedString(const std::string& key) override;
    // The arguments reach the host as one JSON array.
    std::string GetLocalizedStringWithArguments(const std::string& key,
                                                const std::vector<Json::Value>& args);

    // The right-to-left flag first, then the code: flag listeners hear of a
    // change before code listeners.
    void UpdateCurrentLanguageCode(const std::string& code) override;

    // "ar", "AR", "ar-SA", "fa_IR", "he-IL", "uz-AF" are right to left; "uz",
    // "uz-Arab-AF", "zh_TW", "en" and "" are not.
    static bool IsRTLLanguageCode(std::string_view code);

    bool isRTLLanguage() const { return _isRTLLanguage.Value(); }
    // The current flag at once, then only changes.
    Rx::Observable<bool> updateRTLIfNeeded() const;
    Rx::ReadOnlyReactiveProperty<std::string> currentLanguageCode() const {
        return _currentLanguageCode.AsReadOnly();
    }

  private:
    Bridge::Host::IHost* Host(const char* what);

    Lazy<Bridge::Host::IHost> _lazyHost;
    Rx::BehaviorSubject<bool> _isRTLLanguage{false};
    Rx::ReactiveProperty<std::string> _currentLanguageCode{std::string()};
};

}  // namespace Mirelo
