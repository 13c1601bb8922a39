// The table-file text of an imported collection: what the meter tables count.
#include "tools/import/Write.h"

namespace divan::import {

const std::vector<std::string>& importedTableText() {
    static const std::vector<std::string> kText = {
        "=درباره‌ی جدول‌ها",
        "",
        "این مجموعه از نسخه‌ی همگانی شعرها برگردانده شده است و همه‌ی شمارهای جدول‌ها از خود "
        "شعرهای آن شمرده شده‌اند.",
        "",
        "مجموعه {poems} شعر با {couplets} بیت و {lines} مصراع دارد: {poems1} غزل با {couplets1} "
        "بیت، {poems2} قصیده با {couplets2} بیت، {poems3} مثنوی با {couplets3} بیت، {poems4} "
        "قطعه با {couplets4} بیت و {poems5} رباعی با {couplets5} بیت.",
        "",
        "=صفحه‌ی یکم",
        "سهم هر قالب از همه‌ی بیت‌ها، میانگین بیت‌های هر شعر، شمار بیت‌ها و شمار شعرها.",
        "=صفحه‌ی دوم",
        "شعرها بر پایه‌ی شمار بیت‌هایشان، با جمع همه‌ی قالب‌ها و ستونی برای هر قالب.",
        "=صفحه‌ی سوم",
        "شعرها بر پایه‌ی حرف پایانی قافیه، یعنی آخرین حرف مصراع دوم هر شعر.",
        "=صفحه‌ی چهارم",
        "غزل‌ها بر پایه‌ی وزن: {meters} وزن در این مجموعه آمده است و پرکاربردترین آن‌ها وزن "
        "شماره‌ی {topMeter} است با {topMeterCount} غزل.",
        "",
        "پهنای شعرها از {narrowest} تا {widest} خانه است.",
        "",
        "با کلیدهای بالا و پایین جابه‌جا شوید. کلید F5 به صفحه‌ی بعد و کلید F6 به صفحه‌ی پیش "
        "می‌رود و Esc شما را به فهرست بازمی‌گرداند.",
    };
    return kText;
}

}  // namespace divan::import
