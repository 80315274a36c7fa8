// The messaging tab: SendBlue first, then every token-configured channel.
import { useState } from 'react';
import { bindChannel, unbindChannel } from '../../../lib/api';
import { ChannelCard } from './ChannelCard';
import { channelConfig, channelDefinitions } from './channel-definitions';
import { SendblueCard } from './SendblueCard';
import { useBindings } from './use-bindings';

export function ChannelsTab({ agentId }: { agentId: string }) {
  const { bindings, reload } = useBindings(agentId);
  const [openType, setOpenType] = useState<string | null>(null);
  const [values, setValues] = useState<Record<string, string>>({});
  const [busy, setBusy] = useState(false);

  const remove = (bindingId: string): void => {
    unbindChannel(agentId, bindingId).then(reload, () => undefined); // the binding stays
  };

  const toggle = (type: string): void => {
    setOpenType((now) => (now === type ? null : type));
    setValues({});
  };

  const connect = (type: string): void => {
    const definition = channelDefinitions.find((d) => d.type === type);
    if (!definition) return;
    setBusy(true);
    bindChannel(agentId, type, channelConfig(definition.fields, values))
      .then(
        () => {
          setOpenType(null);
          setValues({});
          reload();
        },
        () => undefined, // the panel stays open with its values
      )
      .finally(() => setBusy(false));
  };

  return (
    <div className="flex flex-col gap-3">
      <SendblueCard
        agentId={agentId}
        binding={bindings.find((b) => b.channel_type === 'sendblue')}
        onDone={reload}
        onRemove={remove}
      />
      {channelDefinitions.map((definition) => (
        <ChannelCard
          key={definition.type}
          definition={definition}
          binding={bindings.find((b) => b.channel_type === definition.type)}
          open={openType === definition.type}
          values={values}
          busy={busy}
          onToggle={() => toggle(definition.type)}
          onChange={(key, value) => setValues((now) => ({ ...now, [key]: value }))}
          onConnect={() => connect(definition.type)}
          onRemove={remove}
        />
      ))}
    </div>
  );
}
