#include "playerx/app/reasons/Reason.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace playerx::reasons {

namespace {

using T = TransferFailure;

/// One reason. In the texts "{host}", "{place}", "{words}" and "{number}" stand for the facts,
/// "{status}" for the number of an HTTP status, and "{detail}" for the words in brackets, if any.
struct Row {
  constexpr Row(Reason of, const char* word, const char* text, const char* whatToDo = "")
      : reason(of), code(word), happened(text), advice(whatToDo) {}
  constexpr Row(T of, const char* word, const char* text, const char* whatToDo = "")
      : Row(reasonOf(of), word, text, whatToDo) {}
  constexpr Row(int status, const char* text, const char* whatToDo = "")
      : Row(reasonOfStatus(status), "", text, whatToDo) {}

  Reason reason;
  const char* code;  ///< empty for an HTTP status
  const char* happened;
  const char* advice;
};

/// Statuses without a row of their own are explained by one of these.
constexpr int kAnyRedirect = 300;
constexpr int kAnyRefusal = 400;
constexpr int kAnyServerError = 500;

constexpr Row kRows[] = {
    {Reason::kNoAddress, "unsupported_url", "This is not the address of a film",
     "give one that begins with http:// or https://, such as https://films.example/film.avi, or a "
     "ticket file (.tix)"},
    {T::kUnsupportedAddress, "unsupported_url", "The address cannot be used",
     "give one that begins with http:// or https:// and names a host"},
    {Reason::kBadPort, "unsupported_url", "The address names a port that does not exist",
     "give one from 1 to 65535"},
    {Reason::kUnescapedAddress, "unsupported_url",
     "The address holds a character that must be escaped, such as a space, which is written %20"},
    {Reason::kCredentialsInAddress, "unsupported_url",
     "An address with a user name or password is not supported"},
    {Reason::kUnsupportedType, "unsupported_type", "This file type is not supported",
     "the address must end in .vesk, .xvid, .avi or .mkv"},
    {Reason::kNumericHost6, "unsupported_url",
     "An address with an IP address of version 6 as its host is not supported",
     "give the host's name, or its IP address of version 4"},
    {Reason::kMisplacedHttps, "unsupported_url",
     "An address that begins with http:// but has \"https\" further on is not supported",
     "give one that begins with https://, or one without that word"},
    {Reason::kUserNotText, "unsupported_url",
     "User name and password of the address are not text in UTF-8"},
    {T::kBadName, "bad_name", "No file can be named like this film",
     "give it another name with -o, or ask the provider for another address"},

    {Reason::kNoTicketFile, "bad_ticket", "There is no file {place}"},
    {Reason::kTicketIsFolder, "bad_ticket", "{place} is a folder"},
    {Reason::kUnreadableTicket, "bad_ticket", "The file cannot be read"},
    {Reason::kLargeTicket, "bad_ticket", "The file is too large for a ticket"},
    {Reason::kTooManyFilms, "bad_ticket", "This ticket names more than {number} films"},
    {Reason::kLongText, "bad_ticket",
     "The film of line {number} has a text of more than {words} characters, so nothing of this "
     "ticket is added"},
    {Reason::kEmptyTicket, "empty_ticket", "This ticket names nothing that can be downloaded",
     "`playerx-cli explain` says why"},
    {Reason::kSealedTicket, "empty_ticket", "This is a protected ticket",
     "name the online services with --services"},

    {Reason::kFilmOfTicket, "bad_ticket",
     "Line {number} of this ticket cannot be used, so nothing of it is added: {words}",
     "ask the provider for another ticket"},

    {Reason::kServicesSaid, "services", "{words}"},
    {Reason::kServicesNotNamed, "services_unavailable", "This is a protected film",
     "name the online services with --services, then retry"},
    {Reason::kServicesUnreachable, "services_unavailable",
     "The online services, which this protected film needs, cannot be reached",
     "check their address (--services) and retry"},
    {Reason::kServicesNotReady, "services_unavailable", "The online services are not ready",
     "try again later"},
    {Reason::kNotAuthorized, "not_authorized",
     "The online services do not allow this download{detail}"},
    {Reason::kNoAuthorization, "not_authorized",
     "{words} This protected film cannot be downloaded without them", "retry it later"},
    {Reason::kSlotDeclined, "slots_taken", "All slots are taken and none was given up",
     "run `get` in a terminal and choose one"},
    {Reason::kAccessExpired, "http_401", "The access to this protected film has expired (401)",
     "`playerx-cli retry` with its position asks for it anew"},

    {T::kNoSuchHost, "no_such_host", "There is no host named {host}",
     "check the address and the network connection"},
    {T::kNoSuchProxy, "no_such_proxy", "The proxy's host name cannot be found{detail}",
     "check the proxy settings"},
    {T::kRefused, "refused", "{host} does not accept connections",
     "try again when the server is up"},
    {Reason::kProxyRefused, "refused", "The proxy {host} does not accept connections",
     "check the proxy settings"},
    {T::kTimeout, "timeout", "{host} did not answer in time", "try again later"},
    {Reason::kProxyTimeout, "timeout", "The proxy {host} did not answer in time",
     "try again later"},
    {T::kNetwork, "network", "{host} could not be reached{detail}",
     "check the network connection, and try again later"},
    {T::kTls, "tls", "No secure connection to {host} could be made",
     "the server may be too old, ask for a certificate, or speak http only"},
    {T::kCertificate, "certificate", "The certificate of {host} cannot be trusted",
     "if the server is your own, name its certificate authority with --cacert"},
    {Reason::kExpired, "certificate", "The certificate of {host} has expired",
     "ask the provider to renew it, and check the date of this computer"},
    {Reason::kNotYetValid, "certificate", "The certificate of {host} is not valid yet",
     "check the date of this computer"},
    {Reason::kOtherHost, "certificate", "The certificate that was shown does not belong to {host}",
     "check the address"},
    {Reason::kSelfSigned, "certificate",
     "The certificate of {host} is self-signed, so it proves nothing",
     "if the server is your own, name the certificate with --cacert"},
    {Reason::kUnknownAuthority, "certificate",
     "The certificate of {host} was issued by an authority that is not known here",
     "if the server is your own, name its certificate authority with --cacert"},
    {T::kTrustFile, "trust_file", "The file of trusted certificates cannot be read",
     "check --cacert"},
    {T::kRedirectLoop, "redirect_loop", "{host} sends the player round in circles",
     "ask the provider for another address"},
    {T::kBadRedirect, "bad_redirect", "{host} sends the player on to where no film is",
     "ask the provider"},
    {T::kDropped, "dropped", "The connection to {host} broke again and again",
     "what has arrived is kept, retry later"},
    {T::kStalled, "stalled", "{host} stopped sending", "what has arrived is kept, retry later"},
    {Reason::kSilent, "stalled", "{host} sends nothing", "retry later"},
    {T::kBadAnswer, "bad_answer", "{host} gave no proper answer", "try again later"},
    {T::kKeepsChanging, "keeps_changing", "The film at {host} changed while it was downloaded",
     "retry later"},
    {T::kChecksum, "checksum", "The film from {host} is not the one that its checksum describes",
     "it was deleted; check the checksum, or ask the provider"},
    {T::kNoChecksum, "no_checksum", "{host} has no checksum file of the film{detail}",
     "ask the provider, or remove the film from the queue and download it without --checksum"},
    {Reason::kEmptyFile, "empty_file", "The film at {host} is empty (0 bytes)", "ask the provider"},
    {Reason::kNoLength, "no_length",
     "{host} does not say how long the film is, so it cannot be downloaded",
     "ask the provider for a direct address"},
    {T::kWebPage, "web_page", "{host} sends a web page instead of a film",
     "perhaps one has to log in there first; ask the provider for a direct address"},
    {Reason::kItemWithoutAddress, "no_address", "This item has no address",
     "remove it and add it again"},

    {401, "{host} wants a valid user name and password ({status})",
     "name them in the address (http://user:password@...) or with --netrc"},
    {Reason::kLoginForSize, "http_401",
     "{host} wants a user name and password even to say how long the film is (HEAD, 401), so it "
     "cannot be downloaded",
     "ask the provider for a direct address"},
    {403, "{host} does not allow this film to be fetched ({status})", "ask the provider"},
    {404, "{host} has no film at this address ({status})", "check the address"},
    {407, "The proxy wants a user name and password ({status})", "check the proxy settings"},
    {Reason::kProxyLogin, "http_407", "The proxy {host} wants a user name and password (407)",
     "name both in the proxy settings, as in http://user:password@proxy:port"},
    {405,
     "{host} does not answer the question of how long a film is (HEAD, {status}), so it cannot be "
     "downloaded",
     "ask the provider for a direct address"},
    {501,
     "{host} does not answer the question of how long a film is (HEAD, {status}), so it cannot be "
     "downloaded",
     "ask the provider for a direct address"},
    {410, "{host} no longer has this film ({status})", "ask the provider for a new address"},
    {429, "{host} is asked too often ({status})", "try again later"},
    {kAnyRedirect, "{host} sends the player on without saying where to ({status})",
     "ask the provider"},
    {kAnyRefusal, "{host} refused the film ({status})"},
    {kAnyServerError, "{host} has trouble of its own ({status})", "try again later"},

    {Reason::kTooLittleSpace, "no_space", "There is too little free space at {place}{detail}",
     "a download needs twice the size of its film; free some space there, or choose other folders "
     "with --media (films) and --data (unfinished ones), then retry"},
    {T::kNoSpace, "no_space", "The disk with the folder for unfinished films is full",
     "free some space there and retry, which goes on where it stopped, or choose another folder "
     "with --data"},
    {T::kNoSpaceForFilm, "no_space", "There is no room for the film in {place}",
     "free some space there and retry, which goes on where it stopped, or choose another folder "
     "with --media"},
    {T::kWriteFailed, "write_failed", "The disk does not take what arrives", "check it and retry"},
    {T::kTempFolder, "temp_folder", "The folder for unfinished films cannot be written",
     "choose another with --data"},
    {T::kMediaFolder, "media_folder", "The film cannot be written to {place}",
     "check the media folder, or choose another with --media, and retry"},
    {Reason::kFolderUnusable, "media_folder", "The folder {place} cannot be made or written",
     "choose another with --media, then retry"},
    {T::kInternal, "internal", "The film could not be fetched from {host}{detail}",
     "try again later"},
    {Reason::kUnexplained, "unknown", "The download failed although the server answers now",
     "retry it"},
};

int statusOf(Reason reason) { return statusOfFailure(static_cast<TransferFailure>(reason)); }

bool isRedirect(int status) {
  constexpr int kNotModified = 304;
  return status >= kAnyRedirect && status < kAnyRefusal && status != kNotModified;
}

const Row* findRow(Reason reason) {
  const Row* row = std::find_if(std::begin(kRows), std::end(kRows),
                                [reason](const Row& each) { return each.reason == reason; });
  return row == std::end(kRows) ? nullptr : row;
}

const Row& rowOf(Reason reason) {
  if (const Row* row = findRow(reason)) return *row;
  const int status = statusOf(reason);
  if (status == 0) return *findRow(reasonOf(T::kInternal));
  if (status >= kAnyServerError) return *findRow(reasonOfStatus(kAnyServerError));
  return *findRow(reasonOfStatus(isRedirect(status) ? kAnyRedirect : kAnyRefusal));
}

/// `text` with the facts in the places of their names.
std::string filled(std::string_view text, Reason reason, const Facts& facts) {
  const std::pair<std::string_view, std::string> names[] = {
      {"{host}", facts.host},
      {"{place}", facts.place},
      {"{words}", facts.words},
      {"{detail}", facts.words.empty() ? "" : " (" + facts.words + ")"},
      {"{number}", std::to_string(facts.number)},
      {"{status}", std::to_string(statusOf(reason))}};
  std::string result;
  while (!text.empty()) {
    const auto named = std::find_if(std::begin(names), std::end(names),
                                    [&](const auto& name) { return text.starts_with(name.first); });
    const bool isName = named != std::end(names);
    result += isName ? named->second : std::string(1, text.front());
    text.remove_prefix(isName ? named->first.size() : 1);
  }
  return result;
}

}  // namespace

Reason reasonOf(AddressFault fault) {
  switch (fault) {
    case AddressFault::kBadPort:
      return Reason::kBadPort;
    case AddressFault::kUnescaped:
      return Reason::kUnescapedAddress;
    default:
      return reasonOf(TransferFailure::kUnsupportedAddress);
  }
}

std::string codeOf(Reason reason) {
  const std::string code = rowOf(reason).code;
  return code.empty() ? "http_" + std::to_string(statusOf(reason)) : code;
}

std::string sentenceForm(Reason reason) { return rowOf(reason).happened; }

std::vector<std::string> sentenceForms() {
  std::vector<std::string> forms;
  for (const Row& row : kRows) forms.emplace_back(row.happened);
  return forms;
}

std::vector<std::string> adviceForms() {
  std::vector<std::string> forms;
  for (const Row& row : kRows) forms.emplace_back(row.advice);
  return forms;
}

std::string Explanation::sentence() const {
  const std::string text = advice.empty() ? happened : happened + "; " + advice;
  return text.ends_with('.') ? text : text + '.';
}

Explanation explain(Reason reason, const Facts& facts) {
  const Row& row = rowOf(reason);
  return {reason, filled(row.happened, reason, facts), filled(row.advice, reason, facts)};
}

}  // namespace playerx::reasons
