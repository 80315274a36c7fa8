// Index route of the application: the chat page beside the system panel.
export function ChatRoute() {
  return <div className="flex h-full" />;
}
