#pragma once
// The router's web server: accepts on the main loop, serves each connection
// on a thread of its own (keep-alive, one request after another), and applies
// the connection faults: --drop-after, --never-answer, --slow-ms.

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "tools/router-sim/EventLog.h"
#include "tools/router-sim/HttpConnection.h"
#include "tools/router-sim/SimOptions.h"
#include "tools/router-sim/WebHandler.h"

namespace routersim {

class HttpService {
 public:
  HttpService(const SimOptions& options, EventLog& log);
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  bool Open(std::string& error);
  int Fd() const { return m_listenFd; }
  std::string ListenText() const;

  void OnAcceptable();
  // Ends every connection (waits, holds and reads return at once) and joins
  // their threads.
  void Stop();

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  void Serve(int fd, unsigned connection, sockaddr_in peer, sockaddr_in local);
  // One request; false when the connection is to be closed.
  bool ServeOne(HttpConnection& http, JsonObject entry);
  void ReapFinished();

  const SimOptions& m_options;
  EventLog& m_log;
  WebHandler m_web;
  int m_listenFd = -1;
  int m_stopFd = -1;
  std::uint16_t m_port = 0;
  unsigned m_connections = 0;
  std::list<Worker> m_workers;
};

}  // namespace routersim
