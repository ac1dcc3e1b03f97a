/*
 * Sends one web request to the content address when the network is reachable and passes on whether
 * it succeeded to InternetResponce, whose empty body drops the result.
 */
#include "ads/AdsCallingManagerZelvoDep.h"

#include "core/ContentSettings.h"
#include "platform/net/Network.h"
#include "platform/net/WebRequest.h"

PR_DESCRIBE(AdsCallingManagerZelvoDep) {
    type.Operation("WaitToAdLoad", &AdsCallingManagerZelvoDep::WaitToAdLoad);
}

void AdsCallingManagerZelvoDep::WaitToAdLoad() {
    if (Network::IsReachable()) StartRoutine(Ping());
}

void AdsCallingManagerZelvoDep::InternetResponce(bool) {}

Routine AdsCallingManagerZelvoDep::Ping() {
    WebRequest request = WebRequest::Get(ContentSettings::Instance().contentAddress);
    // The routine is suspended here until the request ends.
    co_await request.Send();
    InternetResponce(request.Result() == WebResult::Success);
}
