/*
 * Picks the wording of the consent prompt by looking up the device's language code in a constant
 * table, with English as the answer for every code the table lacks. The chosen row is copied into
 * three static strings, which other code reads directly. Creating the single instance does the
 * lookup, so `getInstance` has to run before the prompt is shown for a translation to appear.
 */
#include "tarvenn_sdk/TarVennClass/core/TarvennLanguage.h"

#include <algorithm>

#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

// One row of the table. The language is a `string_view` so that the lookup compares characters;
// with `const char*` on both sides it would compare addresses.
struct ConsentTexts {
    std::string_view language;
    const char* link;
    const char* button;
    const char* explanation;
};

// Kept out of the table because it serves two purposes: the starting value of the static strings
// and the fallback of `init`.
constexpr ConsentTexts kEnglish{"en", "Privacy Policy", "Accept",
                                "To continue, you need to confirm that you have read and agree to our Privacy Policy"};

// clang-format off
constexpr ConsentTexts kTranslations[] = {
    {"zh", "隐私政策", "接受",
     "要继续游戏，您需要确认您已经阅读并且同意我们的《隐私政策》"},
    {"fr", "Politique de confidentialité", "Acceptez",
     "Pour continuer, vous devez confirmer que vous avez lu et accepté notre Politique de confidentialité"},
    {"it", "Informativa sulla privacy", "accettare",
     "Per continuare, è necessario confermare di aver letto e accettato la nostra Informativa sulla privacy"},
    {"de", "Datenschutz-Bestimmungen", "Akzeptieren",
     "Um fortzufahren, müssen Sie bestätigen, dass Sie unsere Datenschutzrichtlinie gelesen haben und ihr zustimmen"},
    {"es", "Política de privacidad", "Aceptar",
     "Para continuar, debe confirmar que ha leído y acepta nuestra Política de privacidad"},
    {"ru", "политика конфиденциальности", "принимать",
     "Чтобы продолжить, вам необходимо подтвердить, что вы прочитали и согласны с нашей Политикой конфиденциальности"},
    {"ko", "개인 정보 보호 정책", "동의",
     "계속하려면 개인 정보 보호 정책을 읽고 동의했는지 확인해야합니다."},
    {"ja", "プライバシーポリシー", "同意する",
     "続行するには、あなたが私たちのプライバシーポリシーを読み、同意したことを確認する必要があります"},
    {"hu", "Adatvédelmi irányelvek", "elfogad",
     "A folytatáshoz meg kell erősítenie, hogy elolvastad és elfogadtad az adatvédelmi irányelveinket"},
    {"pt", "Política de Privacidade", "Aceitar",
     "Para continuar, você precisa confirmar que leu e concorda com nossa Política de Privacidade"},
    {"ar", "سياسة الخصوصية", "قبول",
     "للمتابعة ، تحتاج إلى تأكيد أنك قد قرأت سياسة الخصوصية الخاصة بنا وتوافق عليها"},
    {"pl", "Polityka prywatności", "Akceptuj",
     "Aby kontynuować, musisz potwierdzić, że przeczytałeś i akceptujesz naszą Politykę prywatności"},
    {"tr", "Gizlilik Politikası", "Kabul etmek",
     "Devam etmek için Gizlilik Politikamızı okuduğunuzu ve kabul ettiğinizi onaylamanız gerekir"},
    {"uk", "Політика конфіденційності", "Прийміть",
     "Щоб продовжити, потрібно підтвердити, що прочитали та погоджуєтеся з нашою Політикою конфіденційності"},
    {"ro", "Politica de confidentialitate", "Accept",
     "Pentru a continua, trebuie să confirmați că ați citit și sunteți de acord cu Politica de confidențialitate"},
    {"bg", "Правила за поверителност", "приемам",
     "За да продължите, трябва да потвърдите, че сте прочели и приемете нашата Декларация за поверителност"},
    {"th", "นโยบายส่วนบุคคล", "ยอมรับ",
     "หากต้องการดำเนินการต่อคุณต้องยืนยันว่าคุณได้อ่านและยอมรับนโยบายส่วนบุคคลของเราแล้ว"},
    {"hi", "गोपनीयता नीति", "स्वीकार करना",
     "जारी रखने के लिए, आपको यह पुष्टि करने की आवश्यकता है कि आपने हमारी गोपनीयता नीति को पढ़ लिया है और उससे सहमत हूं"},
    {"ms", "Dasar Privasi", "Terima",
     "Untuk meneruskan, anda perlu mengesahkan bahawa anda telah membaca dan bersetuju dengan Dasar Privasi kami"},
    {"in", "Kebijakan Privasi", "Terima",
     "Untuk melanjutkan, Anda perlu mengonfirmasi bahwa Anda telah membaca dan menyetujui Kebijakan Privasi kami"},
    {"vi", "Chính sách bảo mật", "Chấp nhận",
     "Để tiếp tục, bạn cần xác nhận rằng bạn đã đọc và đồng ý với Chính sách bảo mật của chúng tôi"},
    {"tl", "Patakaran sa Pagkapribado", "Tanggapin",
     "Upang magpatuloy, kailangan mong kumpirmahin na iyong nabasa at sumang-ayon sa aming Patakaran sa Pagkapribado"},
};
// clang-format on

}  // namespace

// Filled during static initialization, so an initializer of a global in another source file must
// not count on them. `_privacyLink` is the label of the link, not its address.
std::string TarvennLanguage::_privacyDes = kEnglish.explanation;
std::string TarvennLanguage::_privacyLink = kEnglish.link;
std::string TarvennLanguage::_privacyButton = kEnglish.button;

// The first call constructs the object, and the constructor runs `init`. Later calls return the
// same object without looking at the language again.
TarvennLanguage* TarvennLanguage::getInstance() {
    static TarvennLanguage instance;
    return &instance;
}

// Can be called again after a change of language: it overwrites all three strings together, so
// they stay in one language. A `c_str()` pointer taken earlier may then dangle.
void TarvennLanguage::init() {
    // The code must equal a row's language exactly. "fr" finds the French row, while "en", which
    // has no row, reaches the end and takes the English texts.
    const auto* found =
        std::ranges::find(kTranslations, TarvennTool::getCurrentLanguageCode(), &ConsentTexts::language);
    const ConsentTexts& texts = found == std::end(kTranslations) ? kEnglish : *found;
    _privacyDes = texts.explanation;
    _privacyLink = texts.link;
    _privacyButton = texts.button;
}
