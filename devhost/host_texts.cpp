/*
 * Looks up display strings by key in one constant table per language and fills numbered
 * placeholders in them. A lookup tries the requested language's table, then the English one, and
 * returns its placeholders untouched, so filling them is a separate step on the returned text.
 * Sample task titles come from their own lists, not from the tables. Nothing is kept between calls
 * except the tables, which don't change once built.
 */
#include "devhost/host_texts.h"

#include <map>

#include "platform/json/json.h"

namespace Mirelo::DevHost {

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

const Table& English() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ makes this initialization safe when threads race to it.
    static const Table table = {
        {"notification_chest_title", "A chest is ready"},
        {"notification_chest_content", "Your key can open a chest now."},
        {"notification_event_title", "Someone new arrived"},
        {"notification_event_content", "A new inhabitant moved to your island."},
        {"island_1_name", "Lagoon Island"},
        {"island_2_name", "Cedar Island"},
        {"island_3_name", "Coral Island"},
        {"home_title", "Home"},
        {"history_title", "History"},
        {"island_title", "Island"},
        {"button_ok", "OK"},
        {"button_cancel", "Cancel"},
        {"dialog_offline_title", "You are offline"},
        {"dialog_offline_content", "Connect to the internet and try again."},
        {"share_island_title", "My island"},
        {"energy_count", "{0} energy"},
        {"keys_count", "{0} keys"},
        {"gem_count", "{0} gems"},
        {"onboarding_firstrun_task", "Drink a glass of water"},
    };
    return table;
}

const Table& Arabic() {
    static const Table table = {
        {"notification_chest_title", "الصندوق جاهز"},
        {"notification_chest_content", "يمكن لمفتاحك فتح صندوق الآن."},
        {"island_1_name", "جزيرة البحيرة"},
        {"home_title", "الرئيسية"},
        {"history_title", "السجل"},
        {"island_title", "الجزيرة"},
        {"button_ok", "حسنا"},
        {"button_cancel", "إلغاء"},
        {"energy_count", "{0} طاقة"},
        {"onboarding_firstrun_task", "اشرب كوبا من الماء"},
    };
    return table;
}

const Table& Thai() {
    static const Table table = {
        {"notification_chest_title", "หีบพร้อมแล้ว"},
        {"notification_chest_content", "กุญแจของคุณเปิดหีบได้แล้ว"},
        {"island_1_name", "เกาะทะเลสาบ"},
        {"home_title", "หน้าแรก"},
        {"history_title", "ประวัติ"},
        {"island_title", "เกาะ"},
        {"button_ok", "ตกลง"},
        {"button_cancel", "ยกเลิก"},
        {"energy_count", "พลังงาน {0}"},
        {"onboarding_firstrun_task", "ดื่มน้ำหนึ่งแก้ว"},
    };
    return table;
}

// The match is exact: "ar-EG" or an empty code gets the English table.
const Table& TableOf(std::string_view language) {
    if (language == "ar") return Arabic();
    if (language == "th") return Thai();
    return English();
}

}  // namespace

// For example, "gem_count" in "th" isn't in the Thai table, so the English "{0} gems" comes back.
std::string HostTexts::Get(std::string_view language, std::string_view key) {
    const Table& table = TableOf(language);
    if (auto it = table.find(key); it != table.end()) return it->second;
    if (auto it = English().find(key); it != English().end()) return it->second;
    return std::string(key);
}

// True doesn't mean that the current language has the text. A new language's table must be added
// here as well as in TableOf.
bool HostTexts::Knows(std::string_view key) {
    return English().contains(key) || Arabic().contains(key) || Thai().contains(key);
}

std::string HostTexts::Format(std::string text, std::string_view argumentsJson) {
    Json::Value arguments;
    try {
        arguments = Json::Parse(argumentsJson);
    } catch (const std::exception&) {
        return text;
    }
    if (!arguments.is_array()) return text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        // The closing brace keeps "{1}" from matching the start of "{10}".
        const std::string placeholder = "{" + std::to_string(i) + "}";
        const Json::Value& argument = arguments[i];
        const std::string value =
            argument.is_string() ? argument.get<std::string>() : Json::Dump(argument);
        // The search resumes after the inserted value; otherwise an argument that contains its own
        // placeholder, such as "{0}" for index 0, would loop forever.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

// The lists hold the same five tasks in the same order.
std::vector<std::string> HostTexts::TaskTitles(std::string_view language) {
    if (language == "ar")
        return {"اشرب كوبا من الماء", "اتصل بأمي", "اقرأ عشر صفحات", "نزهة قصيرة", "رتب المكتب"};
    if (language == "th")
        return {"ดื่มน้ำหนึ่งแก้ว", "โทรหาแม่", "อ่านหนังสือสิบหน้า", "เดินเล่นสั้นๆ", "จัดโต๊ะทำงาน"};
    return {"Drink a glass of water", "Call mum", "Read ten pages", "Short walk", "Tidy the desk"};
}

}  // namespace Mirelo::DevHost
