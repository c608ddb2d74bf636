/*
 * Passes text lookups by key to the host and publishes the current language as two streams, a
 * right-to-left flag and the code. The host is resolved through the container on first use, and
 * lookups made without one log an error and return an empty text. UpdateCurrentLanguageCode feeds
 * both streams, deriving the flag from the code with IsRTLLanguageCode.
 */
#include "ui/text/localization_manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "host_link/bridge/bridge_holder.h"
#include "platform/engine/log.h"

namespace Mirelo {

namespace {

constexpr const char* kPrefix = "[LocalizationManager] ";

// The names of RTLLanguageCode, in value order.
constexpr std::array<std::string_view, 13> kRTLLanguageCodeNames = {
    "yi", "uz_AF", "ur", "ps", "ks", "khw", "he", "ha", "fa", "dv", "ckb", "arc", "ar",
};

// The size check comes first because std::equal reads as many characters from b as a has. The
// casts matter as well: tolower is undefined for negative char values.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The lambda keeps a reference to the container, which must therefore outlive the first lookup.
LocalizationManager::LocalizationManager(DIContainer& container)
    : _lazyHost([&container]() -> Bridge::Host::IHost* {
          Bridge::BridgeHolder* holder = container.GetObject<Bridge::BridgeHolder>();
          return holder ? &holder->GetHost() : nullptr;
      }) {}

void LocalizationManager::Register(DIContainer& container) {
    container.Register<LocalizationManager>(
        [&container] { return std::make_shared<LocalizationManager>(container); });
    // The same instance under its interface; the container owns it once.
    container.Register<ILocalizationManager>([&container] {
        // The empty owner makes this pointer non-owning; an ordinary shared_ptr would delete the
        // manager a second time.
        return std::shared_ptr<ILocalizationManager>(std::shared_ptr<void>(),
                                                     container.GetObject<LocalizationManager>());
    });
}

Bridge::Host::IHost* LocalizationManager::Host(const char* what) {
    Bridge::Host::IHost* host = _lazyHost.Value();
    if (!host)
        Engine::Log::Error(std::string(kPrefix) + "no host to ask for " + what +
                           "; an empty text is used");
    return host;
}

std::string LocalizationManager::GetLocalizedString(const std::string& key) {
    Bridge::Host::IHost* host = Host("a text");
    return host ? host->GetLocalizedString(key) : std::string();
}

std::string LocalizationManager::GetLocalizedStringWithArguments(
    const std::string& key, const std::vector<Json::Value>& args) {
    Bridge::Host::IHost* host = Host("a text");
    return host ? host->GetLocalizedStringWithArguments(key, args) : std::string();
}

void LocalizationManager::UpdateCurrentLanguageCode(const std::string& code) {
    _isRTLLanguage.OnNext(IsRTLLanguageCode(code));
    _currentLanguageCode.SetValue(code);
}

// The whole code is compared first, so "uz-AF" matches as "uz_AF" although "uz" alone does not.
// Otherwise the part before the first separator is tried again, with "_" preferred: "ar_SA-x" is
// cut to "ar". Each cut shortens the code, so the recursion ends.
bool LocalizationManager::IsRTLLanguageCode(std::string_view code) {
    std::string underscored(code);
    std::replace(underscored.begin(), underscored.end(), '-', '_');
    for (std::string_view name : kRTLLanguageCodeNames)
        if (EqualsIgnoreCase(underscored, name)) return true;

    // "ar-SA" and "fa_IR" are right to left when their language part is.
    const char separator = code.find('_') != std::string_view::npos ? '_' : '-';
    const size_t at = code.find(separator);
    if (at == std::string_view::npos) return false;
    return IsRTLLanguageCode(code.substr(0, at));
}

Rx::Observable<bool> LocalizationManager::updateRTLIfNeeded() const {
    // Every code update pushes the flag, so going from "he" to "ar-SA" sends true twice; this
    // drops the repeat.
    return _isRTLLanguage.AsObservable().DistinctUntilChanged();
}

}  // namespace Mirelo
