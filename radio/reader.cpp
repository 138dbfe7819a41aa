// The reader is built in its own step.
