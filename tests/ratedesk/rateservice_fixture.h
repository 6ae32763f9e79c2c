/*
 * Gives rate service tests a local HTTP server whose two answers they can swap while it runs. Each
 * test gets its own server and folder, and SetUp writes the server's address to the settings
 * before the test body starts. A request then passes through Answer, which picks the code list or
 * the conversion by its target.
 */
#pragma once
// A program folder whose [4RateDesk] settings point at a rate service on 127.0.0.1.
#include "platform/ini.h"
#include "plugins/contract/plugin.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <mutex>
#include <string>

// The service's answers: the code list and a conversion.
inline std::string TypeAnswer(const std::string& codes) {
  // The codes go in as they stand, so they must arrive quoted and separated by commas; an empty
  // text gives an empty list.
  return R"({"errNum":0,"errMsg":"success","retData":[)" + codes + "]}";
}
inline std::string ConversionAnswer(const std::string& converted, const std::string& date = "2026-12-31",
                                    const std::string& time = "09:30:00") {
  return R"({"errNum":0,"errMsg":"success","retData":{"date":")" + date + R"(","time":")" + time +
         R"(","fromCurrency":"CNY","amount":100,"toCurrency":"USD","currency":0.1412,"convertedamount":)" +
         converted + "}}";
}

class RateServiceTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    HostFolder = folder.path();
    PointServiceAt(server.address());
  }

  void PointServiceAt(const std::string& address) {
    platform::WriteIni(folder.file("setup.ini"), "4RateDesk", "RateServiceAddress", address);
  }
  void SetAnswers(std::string types, std::string conversion) {
    std::lock_guard lock(mutex);
    typeAnswer = std::move(types);
    conversionAnswer = std::move(conversion);
  }
  std::string Answer(const testsupport::RawRequest& request) {
    std::lock_guard lock(mutex);
    // Every target other than the code list gets the conversion answer, mistyped paths included,
    // so tests check the recorded targets.
    const bool types = request.target == "/apistore/currencyservice/type";
    return testsupport::LoopbackServer::Answer(types ? typeAnswer : conversionAnswer,
                                               "application/json;charset=utf-8");
  }

  std::mutex mutex;
  std::string typeAnswer = TypeAnswer(R"("AUD","CNY","IDR","JPY","RUB","USD")");
  std::string conversionAnswer = ConversionAnswer("1234.5");
  // Declared last so that the mutex and both answers exist before the handler can run and outlive
  // the server on destruction.
  testsupport::LoopbackServer server{[this](const testsupport::RawRequest& request) { return Answer(request); }};
};
