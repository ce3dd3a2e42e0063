// Host exception types.
#pragma once
#include <exception>
#include <string>

#include "ZUNOResult.h"

// Thrown on inconsistencies found while decoding; carries a message and a result.
class Zk_Exception : public std::exception {
public:
  explicit Zk_Exception(std::string message, ZUNOResult result = ZUNOResult(0))
      : message_(std::move(message)), result_(result) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& GetMessage() const { return message_; }
  ZUNOResult GetResult() const { return result_; }
private:
  std::string message_;
  ZUNOResult result_;
};

// Exception raised to the host: three texts (what, why, what to do), a code and two texts (file, function).
class ZUNOException : public std::exception {
public:
  ZUNOException(std::string what, std::string why, std::string todo, int code = 0,
                std::string file = std::string(), std::string function = std::string())
      : what_(std::move(what)), why_(std::move(why)), todo_(std::move(todo)), code_(code),
        file_(std::move(file)), function_(std::move(function)) {}
  const char* what() const noexcept override { return what_.c_str(); }
  const std::string& GetWhat() const { return what_; }
  const std::string& GetWhy() const { return why_; }
  const std::string& GetToDo() const { return todo_; }
  int GetCode() const { return code_; }
  const std::string& GetFile() const { return file_; }
  const std::string& GetFunction() const { return function_; }
private:
  std::string what_, why_, todo_;
  int code_;
  std::string file_, function_;
};
