// Replies of the plan and account service: list names are cut where they should be,
// grids are four wide and hold every name, and no reply breaks the readers.
#include "fuzz_support.h"
#include "core/online/account.h"
#include "core/online/plans.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int status = data[0] % 2 ? 200 : 404;
    const QString reply = FuzzText(data + 1, size - 1);

    for (const auto kind : {Plans::ListKind::FixedOrRanked, Plans::ListKind::PlayType, Plans::ListKind::Minute, Plans::ListKind::Hanoi}) {
        const QStringList names = Plans::ListNames(reply, kind);
        for (const QString &n : names) {
            FUZZ_CHECK(!n.contains(u'['));
            FUZZ_CHECK(Plans::NameToSend(n) == n);
            if (kind != Plans::ListKind::FixedOrRanked)
                FUZZ_CHECK(!n.contains(u'|'));
        }
        const QList<QStringList> rows = Plans::GridRows(names);
        FUZZ_CHECK(rows.size() == (names.size() + 3) / 4);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            FUZZ_CHECK(rows[i].size() == 4);
            for (qsizetype j = 0; j < 4 && i * 4 + j < names.size(); ++j)
                FUZZ_CHECK(rows[i][j] == names[i * 4 + j]);
        }
    }
    Plans::ContentText(true, status, reply);
    // A failed request shows nothing, except the 404 the service answers while a plan is written.
    FUZZ_CHECK(Plans::ContentText(false, status, reply).isEmpty() == (status != 404));
    Plans::WanFaContentText(reply);
    const Account::LoginReply login = Account::ParseLogin(reply);
    if (login.ok)
        Account::ReadValidity(login.validity);
    Account::SignUpSucceeded(reply);
    return 0;
}
